// The media control's placement over the fake renderer: the window and destination records,
// the stored display area across HideVideoArea and Run, the aspect mode, and the display ratio
// from the demultiplexer's container facts.
#include "media_control.h"

#include "fake_video_graph.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using _Video::CDSHOWMediaControl;
using cinora_testing::FakeVideoServices;
using Lines = std::vector<std::string>;

constexpr const WCHAR* kClip = u"\\NAND\\Video\\clip.mkv";

// The 176 x 144 picture has a ratio of 1.222, so in the 388 x 256 preview area it fills the
// height: 256 x 1.222 is 312.9, placed as 312 wide. Centring adds (388 - 312) / 2 = 38 to the
// area's left edge 56, which gives x 94.
TEST(VideoPlacement, HiddenUntilRunThenOnTheStoredArea) {
    FakeVideoServices services;
    services.script.width = 176;
    services.script.height = 144;
    CDSHOWMediaControl control(services);
    control.SetAreaListPreview();
    EXPECT_TRUE(services.log.empty()) << "no renderer before a file is open";
    ASSERT_EQ(control.OpenMedia(kClip), S_OK);
    // Opening shrinks the window to 1 x 1 at the origin, yet DisplayArea still returns the preview
    // rectangle, and that is what Run puts back.
    EXPECT_EQ(services.Calls("window"), Lines{"window 1 0 0 1 1"});
    EXPECT_TRUE(services.Calls("position").empty()) << "hiding leaves the destination";
    EXPECT_EQ(control.DisplayArea(), (_Video::Area{56, 28, 388, 256}));

    // Emptied so that the exact comparisons after Run see its records alone: one window call and
    // one position call.
    services.log.clear();
    ASSERT_TRUE(control.Run(false));
    EXPECT_EQ(services.Calls("window"), Lines{"window 1 56 28 388 256"});
    EXPECT_EQ(services.Calls("position"), Lines{"position 94 28 312 256"});

    services.log.clear();
    // The same fitted rectangle goes out again, this time as a destination record; comparing the
    // whole log shows that no window or position call comes with it.
    control.SetRendererDestination();
    EXPECT_EQ(services.log, Lines{"destination 1 94 28 312 256"});
}

TEST(VideoPlacement, AspectModeChangePlacesAgainOnlyWhenItChanges) {
    FakeVideoServices services;
    services.script.width = 320;
    services.script.height = 240;
    CDSHOWMediaControl control(services);
    control.SetAreaFullPanel();
    ASSERT_EQ(control.OpenMedia(kClip), S_OK);
    ASSERT_TRUE(control.Run(false));
    services.log.clear();
    // Mode 2 is already in force on this new control, so setting it again must not reach the
    // renderer.
    control.SetAspectMode(2);
    EXPECT_TRUE(services.log.empty());
    // Mode 3 keeps the picture's own size and centres it in the 800 x 480 panel: (800 - 320) / 2 =
    // 240 and (480 - 240) / 2 = 120.
    control.SetAspectMode(3);
    EXPECT_EQ(services.log, Lines{"position 240 120 320 240"});
    control.SetOutputFlags(true, true);
    // Centred in 1920 x 1080 the picture would stand at x 800, y 420; with both output flags set y
    // is halved to 210 while the height stays 240.
    control.SetAreaHDMI1080();
    EXPECT_EQ(services.Calls("window").back(), "window 1 0 0 1920 1080");
    EXPECT_EQ(services.Calls("position").back(), "position 800 210 320 240");
}

TEST(VideoPlacement, DisplayRatioFromTheContainer) {
    struct Case {
        const char* name;
        int container;
        std::optional<std::pair<int, int>> displaySize;
        std::optional<int> aspectValue, aspectKind;
        long width, height;
        float expected;
    };
    // The container decides whether the display size counts: MKV takes it as the ratio itself, ASF
    // multiplies it by the coded ratio (4/3 x 640/480 = 16/9), MP4 passes over it. An unusable
    // 16:0 falls back to the coded ratio, and a picture height of 0 gives 0 instead of a division.
    const Case cases[] = {
        {"MKV display size", 1, std::pair{16, 9}, std::nullopt, std::nullopt, 720, 576, 16.0f / 9},
        {"ASF aspect times the coded ratio", 6, std::pair{4, 3}, std::nullopt, std::nullopt, 640,
         480, 16.0f / 9},
        {"MKV without display height", 1, std::pair{16, 0}, std::nullopt, std::nullopt, 640, 480,
         4.0f / 3},
        {"MP4 ignores the display size", 2, std::pair{16, 9}, std::nullopt, std::nullopt, 640, 480,
         4.0f / 3},
        {"H.264 sample aspect 4:3 on 720x576", 2, std::nullopt, 0x00040003, 0, 720, 576,
         1.25f * 4 / 3},
        {"no picture size: no ratio", 2, std::nullopt, std::nullopt, std::nullopt, 640, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVideoServices services;
        services.script.videoInfo = VideoStreamInfo{c.container, 0x34363248};
        services.script.displaySize = c.displaySize;
        services.script.aspectValue = c.aspectValue;
        services.script.aspectKind = c.aspectKind;
        services.script.width = c.width;
        services.script.height = c.height;
        CDSHOWMediaControl control(services);
        ASSERT_EQ(control.OpenMedia(kClip), S_OK);
        EXPECT_EQ(control.GetDisplayAspectRatio(), 0.0f) << "not before playing";
        ASSERT_TRUE(control.Run(false));
        EXPECT_NEAR(control.GetDisplayAspectRatio(), c.expected, 1e-5);
    }
}

}  // namespace
