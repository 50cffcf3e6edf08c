// The media control over the platform's real graph: a red 4:3 clip opened and played through
// the vendor's renderer shows in the video layer where a window paints the key colour, in the
// rectangle the aspect mode gives.
#include "media_control.h"

#include <nemar/testing/eventually.h>
#include <nemar/testing/in_process_device.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_peer.h>

#include <evcode.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using nemar::testing::MediaTestRoot;

bool IsRed(std::uint32_t pixel) {  // 0x00RRGGBB
    return (pixel >> 16) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

TEST(VideoMediaGraph, KeyColourShowsThePictureWhereTheAspectModePlacesIt) {
    MediaTestRoot root;
    nemar::testing::InProcessDevice device(root.Path());
    ASSERT_EQ(device.Start(), 0u);
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
        {"-f", "lavfi", "-i", "color=c=red:s=160x120:r=25:d=2", "-c:v", "libx264"},
        root.MediaHostPath("red.mkv")));
    nemar::testing::PeerProcess player("NemarPeer", "player");
    player.Command("show 0 0 800 480 100010");  // the key colour over the whole panel
    ASSERT_EQ(player.ReadLine(), "shown");

    _Video::CDSHOWMediaControl control;
    control.SetAreaFullPanel();
    control.SetAspectMode(_Video::kAspect16x9);  // 800 x 450 at (0, 15)
    ASSERT_TRUE(SUCCEEDED(control.OpenMedia(MediaTestRoot::MediaDevicePath("red.mkv").c_str())));
    EXPECT_EQ(control.VideoInfo()->containerType, kVizContainerMkv);
    ASSERT_TRUE(control.Run(false));
    LONG_PTR p1 = 0, p2 = 0;
    EXPECT_TRUE(
        nemar::testing::Eventually([&] { return control.GetEvents(&p1, &p2) == EC_COMPLETE; }));
    auto shot = nemar::testing::TakeScreenshot(root.Path());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(IsRed(shot->At(0, 15)));
    EXPECT_TRUE(IsRed(shot->At(799, 464)));
    EXPECT_EQ(shot->At(400, 14), 0x100010u) << "above the picture the key colour stays";
    EXPECT_EQ(shot->At(400, 465), 0x100010u);
    control.Shutdown();
}

// A picture size change mid-stream reaches the player as EC_VIDEOFRAMEREADY with parameter 1,
// the control's video size following it.
TEST(VideoMediaGraph, ANewPictureSizeIsTheControlsVideoSize) {
    MediaTestRoot root;
    ASSERT_TRUE(nemar::testing::MakeSizeChangingVideo(root.MediaHostPath("sizes.ts"), "160x120",
                                                       "320x240"));
    _Video::CDSHOWMediaControl control;
    ASSERT_TRUE(SUCCEEDED(control.OpenMedia(MediaTestRoot::MediaDevicePath("sizes.ts").c_str())));
    EXPECT_EQ(control.VideoWidth(), 160);
    ASSERT_TRUE(control.Run(false));
    LONG_PTR p1 = 0, p2 = 0;
    EXPECT_TRUE(nemar::testing::Eventually(
        [&] { return control.GetEvents(&p1, &p2) == EC_VIDEOFRAMEREADY && p1 == 1; }));
    EXPECT_EQ(control.VideoWidth(), 320);
    EXPECT_EQ(control.VideoHeight(), 240);
    control.Shutdown();
}

// Opens the file, plays it at a speed and returns the time from Run to its end in
// milliseconds (0 when it did not end).
long long PlayTimeAtSpeed(const std::u16string& devicePath, unsigned percent) {
    _Video::CDSHOWMediaControl control;
    if (FAILED(control.OpenMedia(devicePath.c_str())))
        return 0;
    const auto started = std::chrono::steady_clock::now();
    if (!control.Run(false))
        return 0;
    control.SetPlaybackSpeed(percent, false);
    LONG_PTR p1 = 0, p2 = 0;
    const bool ended =
        nemar::testing::Eventually([&] { return control.GetEvents(&p1, &p2) == EC_COMPLETE; });
    const auto took = std::chrono::steady_clock::now() - started;
    control.Shutdown();
    return ended ? std::chrono::duration_cast<std::chrono::milliseconds>(took).count() : 0;
}

// Without sound the tempo filter has nothing to stretch: the graph's rate paces the pictures.
TEST(VideoMediaGraph, AFileWithoutSoundPlaysAtOneAndAHalfTimesInTwoThirdsOfItsTime) {
    MediaTestRoot root;
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
        {"-f", "lavfi", "-i", "color=c=red:s=160x120:r=25:d=3", "-c:v", "libx264"},
        root.MediaHostPath("silent.mkv")));
    const std::u16string path = MediaTestRoot::MediaDevicePath("silent.mkv");
    const long long normal = PlayTimeAtSpeed(path, 100);
    const long long faster = PlayTimeAtSpeed(path, 150);
    ASSERT_GT(normal, 2500) << "the file's 3 s were paced";
    EXPECT_NEAR(double(faster) / double(normal), 1 / 1.5, 0.08)
        << "100 %: " << normal << " ms, 150 %: " << faster << " ms";
}

}  // namespace
