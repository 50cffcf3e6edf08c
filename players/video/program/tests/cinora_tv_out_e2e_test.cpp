// cinora's TV and HDMI output and frame capture on a booted K4: a video started from the menu's
// Videos tile moves to the TV with the TV-out button once the AV cable is in (the TV output
// shows the picture, the panel goes dark) and comes back to the panel's settings page when the
// cable is pulled; with an HDMI television the picture goes to the HDMI output with the file
// name and both lines of the two-language captions drawn in the overlay plane above it; the
// volume key's message shows on the TV for its two seconds; the capture button writes the frame
// as a JPEG file.
#include "device/message_box.h"
#include "device/program_messages.h"

#include <nemar/testing/eventually.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/menu_booted_test.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using nemar::testing::Eventually;

constexpr POINT kVideosTile{142, 150};
constexpr POINT kListButton{27, 155}, kSettingsButton{27, 350};
constexpr POINT kFirstRow{595, 62}, kOpenButton{772, 220};
constexpr POINT kTvOutButton{772, 350}, kCaptureButton{772, 415};
constexpr std::uint32_t kKeyColour = 0x100010;
// The file name's colour on the TV pages, (224, 191, 155).
constexpr std::uint32_t kFileNameColour = 0xE0BF9B;

class CinoraTvOutOnK4 : public nemar::testing::MenuBootedTest {
protected:
    CinoraTvOutOnK4() : MenuBootedTest(kMenuWindowName, Options{"K4"}) {}
    void SetUp() override {
        MenuBootedTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string folder = Root() + "/NAND/Media/Video";
        std::filesystem::create_directories(folder);
        // A flat picture, so that only the captions are white; both languages shown.
        ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
            {"-f", "lavfi", "-i", "color=c=0x203060:size=320x240:rate=10:duration=300", "-c:v",
             "libx264", "-pix_fmt", "yuv420p", "-preset", "ultrafast"},
            folder + "/clip.mp4"));
        std::ofstream(folder + "/clip.smi", std::ios::binary)
            << "<SAMI><BODY>\r\n<SYNC Start=0><P Class=KRCC>\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 "
               "HANGUL LINE<P Class=ENCC>ENGLISH LINE\r\n</BODY></SAMI>";
        ASSERT_EQ(Devicectl({"reg", "set", "HKLM\\NEMAR\\CONFIG\\VIDEO", "Caption Track",
                             "dword", "2"})
                      .exitCode,
                  0);
    }
    std::string Log() const { return Devicectl({"log"}).output; }
    static HWND Player() { return FindWindowW(kVideoPlayerWindowClass, nullptr); }
    static bool Shown(const WCHAR* windowClass) {
        HWND window = FindWindowW(windowClass, nullptr);
        return window && IsWindowVisible(window);
    }
    void Tap(POINT point) const {
        Eventually([] { return !Shown(u"SysWaitWnd") && !Shown(kMessageBoxClass); });
        Devicectl({"tap", std::to_string(point.x), std::to_string(point.y)});
        if (HWND player = Player())
            nemar::testing::WaitForWindowToSettle(player);
    }
    static bool PlayerIs(int width, int height) {
        RECT rect{};
        return Player() && GetWindowRect(Player(), &rect) && rect.right - rect.left == width &&
               rect.bottom - rect.top == height;
    }
    // Some pixel of the output's area has the colour, within what the overlay's 16 bits and
    // the text's smoothing change of it.
    static bool Near(std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
                return false;
        return true;
    }
    bool ShowsNow(const std::string& output, RECT area, std::uint32_t colour) const {
        auto shot = nemar::testing::TakeScreenshot(Root(), output);
        if (!shot)
            return false;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (Near(shot->At(x, y), colour))
                    return true;
        return false;
    }
    bool OutputShows(const std::string& output, RECT area, std::uint32_t colour) const {
        return Eventually([&] { return ShowsNow(output, area, colour); });
    }
    // The runs of rows of the output's area that hold at least three white pixels, separated by
    // rows without: one run for each caption line.
    int WhiteLinesOn(const std::string& output, RECT area) const {
        auto shot = nemar::testing::TakeScreenshot(Root(), output);
        if (!shot)
            return 0;
        int runs = 0;
        bool inRun = false;
        for (int y = area.top; y < area.bottom; ++y) {
            int count = 0;
            for (int x = area.left; x < area.right; ++x)
                count += Near(shot->At(x, y), 0xFFFFFF) ? 1 : 0;
            const bool white = count >= 3;
            runs += white && !inRun ? 1 : 0;
            inRun = white;
        }
        return runs;
    }
    // The picture (neither the key colour nor black) shows at the point of the output.
    bool PictureOn(const std::string& output, POINT point) const {
        return Eventually([&] {
            auto shot = nemar::testing::TakeScreenshot(Root(), output);
            const std::uint32_t p = shot ? shot->At(point.x, point.y) : kKeyColour;
            return p != kKeyColour && p != 0;
        });
    }
    void PlayToSettingsPage() {
        Tap(kVideosTile);
        ASSERT_TRUE(Eventually([] { return Player() && IsWindowVisible(Player()); })) << Log();
        Tap(kListButton);
        Tap(kFirstRow);
        Tap(kOpenButton);
        Tap(kSettingsButton);
    }
};

TEST_F(CinoraTvOutOnK4, TvAndHdmiOutputsAndACapture) {
    PlayToSettingsPage();
    // The capture button writes the frame on screen.
    const std::string captures = Root() + "/NAND/Media/Recordings/Video Capture";
    Tap(kCaptureButton);
    EXPECT_TRUE(Eventually([&] {
        return std::filesystem::exists(captures) && !std::filesystem::is_empty(captures);
    })) << Log();
    // Its report box follows the file; the next tap waits until the box is gone again.
    Eventually([] { return Shown(kMessageBoxClass); }, 2000);

    Devicectl({"plug", "tv", "on"});
    Tap(kTvOutButton);
    ASSERT_TRUE(Eventually([] { return PlayerIs(720, 480); })) << Log();
    EXPECT_TRUE(PictureOn("tv", {360, 240})) << Log();
    EXPECT_TRUE(OutputShows("tv", {40, 0, 500, 100}, kFileNameColour)) << "the file name";
    // The volume key steps the aspect ratio (the picture shrinks to its own size in the middle)
    // and shows the new value at the top right of the picture, which clears itself after its
    // two seconds. Only the message is white above the captions.
    const RECT messageBox{300, 0, 720, 240};
    PostMessageW(Player(), WM_TVOUT_VOLUME_KEY, 0, 0);
    EXPECT_TRUE(OutputShows("tv", messageBox, 0xFFFFFF)) << "the aspect message";
    EXPECT_TRUE(Eventually([&] { return !ShowsNow("tv", messageBox, 0xFFFFFF); }, 6000))
        << "the message cleared";
    Devicectl({"plug", "tv", "off"});
    ASSERT_TRUE(Eventually([] { return PlayerIs(800, 480); })) << Log();

    Devicectl({"display", "hdmi", "--edid", "builtin-hdmi-tv"});
    Devicectl({"plug", "hdmi", "on"});
    Tap(kTvOutButton);
    ASSERT_TRUE(Eventually([] { return PlayerIs(1280, 720); })) << Log();
    EXPECT_TRUE(PictureOn("hdmi", {640, 360})) << Log();
    EXPECT_TRUE(OutputShows("hdmi", {0, 0, 1280, 360}, kFileNameColour)) << "the overlay's name";
    int captionLines = 0;
    EXPECT_TRUE(Eventually([&] {
        captionLines = WhiteLinesOn("hdmi", {0, 360, 1280, 720});
        return captionLines >= 2;
    })) << "both caption lines in the overlay, seen " << captionLines << "\n"
        << Log();
    Devicectl({"plug", "hdmi", "off"});
    EXPECT_TRUE(Eventually([] { return PlayerIs(800, 480); })) << Log();
}

}  // namespace
