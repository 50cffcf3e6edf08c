// cinora on a booted K1, driven as a user drives it: the menu's Videos tile starts it through
// the shell with the folder's videos listed; a tap plays one in the small area and a tap on the
// picture fills the panel; a tap on the bar and a drag of the thumb seek; after quitting, the
// next start resumes where it stopped and the bookmark set before is still there; next, A-B
// repeat and the shell's stop act on a file without sound; a clip played
// from the card stops with a message when the card is taken out; captions in two languages show
// over the picture in the size and colour chosen on the settings page, after a restart too.
#include "device/message_box.h"
#include "device/program_messages.h"

#include <nemar/testing/booted_device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using nemar::testing::Eventually;

constexpr POINT kVideosTile{142, 150};
constexpr POINT kFirstListRow{595, 62};  // the list beside the video: a 40-pixel title, then rows
constexpr POINT kVideoCentre{250, 156};
constexpr POINT kVideoCorner{80, 50};  // beside the logo the empty area shows
constexpr POINT kPlayButton{772, 155};
constexpr POINT kAddBookmarkButton{772, 415};
constexpr POINT kQuitButton{772, 29};
constexpr std::uint32_t kKeyColour = 0x100010;
constexpr std::uint32_t kEmptyArea = 0x3D3D3D;
constexpr int kClipSeconds = 120;
// The windowed bar runs from x 66 to 434 at y 339; its thumb is 12 x 24 around the fill's end.
constexpr int kBarLeft = 66, kBarWidth = 368, kBarY = 339;

int BarX(int seconds) { return kBarLeft + seconds * kBarWidth / kClipSeconds; }

class CinoraOnDevice : public nemar::testing::BootedDeviceTest {
protected:
    void SetUp() override {
        BootedDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string folder = Root() + "/NAND/Media/Video";
        std::filesystem::create_directories(folder);
        for (const char* name : {"a clip.mp4", "b clip.mp4"})
            ASSERT_TRUE(MakeClip(folder + "/" + name));
        ASSERT_TRUE(Eventually(
            [] {
                HWND menu = FindWindowW(nullptr, kMenuWindowName);
                return menu && IsWindowVisible(menu) && GetForegroundWindow() == menu;
            },
            30'000))
            << Log();
    }

    static bool MakeClip(const std::string& hostPath) {
        return nemar::testing::MakeWithFfmpeg(
            {"-f", "lavfi", "-i",
             "testsrc2=size=320x240:rate=10:duration=" + std::to_string(kClipSeconds), "-c:v",
             "libx264", "-pix_fmt", "yuv420p", "-preset", "ultrafast"},
            hostPath);
    }

    std::string Log() const { return Devicectl({"log"}).output; }
    static bool Shown(const WCHAR* windowClass) {
        HWND window = FindWindowW(windowClass, nullptr);
        return window && IsWindowVisible(window);
    }
    static HWND Player() { return FindWindowW(kVideoPlayerWindowClass, nullptr); }

    // A tap once the shell's busy pop-up and any timed message are gone.
    void Tap(POINT point) const {
        Eventually([] { return !Shown(u"SysWaitWnd") && !Shown(kMessageBoxClass); });
        Devicectl({"tap", std::to_string(point.x), std::to_string(point.y)});
        if (HWND player = Player())
            nemar::testing::WaitForWindowToSettle(player);
    }
    // The picture, not the key colour or the empty area's grey, shows at the point.
    bool PictureAt(POINT point) const {
        return Eventually([&] {
            auto panel = nemar::testing::TakeScreenshot(Root());
            if (!panel)
                return false;
            const std::uint32_t pixel = panel->At(point.x, point.y);
            return pixel != kKeyColour && pixel != kEmptyArea;
        });
    }
    bool EmptyAreaAt(POINT point) const {
        return Eventually([&] {
            auto panel = nemar::testing::TakeScreenshot(Root());
            return panel && panel->At(point.x, point.y) == kEmptyArea;
        });
    }
    void StartFromMenu() {
        Tap(kVideosTile);
        ASSERT_TRUE(Eventually([] { return Player() && IsWindowVisible(Player()); })) << Log();
        ASSERT_TRUE(Eventually([] { return !Shown(u"SysWaitWnd"); })) << Log();
        nemar::testing::WaitForWindowToSettle(Player());
    }
    void Quit() {
        Tap(kQuitButton);
        ASSERT_TRUE(Eventually([] { return Player() == nullptr; })) << Log();
    }
    // A UTF-16LE file of the device as ASCII text, without its byte-order mark.
    std::string DeviceText(const std::string& relative) const {
        std::ifstream in(Root() + "/" + relative, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i];
        return text;
    }
    int RegistryNumber(const char* name) const {
        // REGEDIT4's form: dword:0000003e.
        const std::string text =
            Devicectl({"reg", "get", "HKLM\\NEMAR\\CONFIG\\VIDEO", name}).output;
        const size_t at = text.find("dword:");
        return at == std::string::npos ? -1
                                        : static_cast<int>(std::strtol(text.c_str() + at + 6,
                                                                       nullptr, 16));
    }
};

TEST_F(CinoraOnDevice, PlaysSeeksAndResumesWithItsBookmarkAfterARestart) {
    StartFromMenu();
    EXPECT_TRUE(EmptyAreaAt(kVideoCorner)) << "nothing plays yet";

    Tap(kFirstListRow);
    Tap(kFirstListRow);  // the current row opens
    ASSERT_TRUE(PictureAt(kVideoCentre)) << Log();

    Tap(kVideoCentre);  // the picture fills the panel, the list goes
    EXPECT_TRUE(PictureAt({600, 240})) << "the picture is where the list was\n" << Log();
    Tap({400, 240});  // the buttons over the picture
    Tap({28, 90});    // the small-page button
    ASSERT_TRUE(PictureAt(kVideoCentre));

    // A tap on the bar seeks to 30 s, then the thumb is dragged to 62 s.
    Tap({BarX(30), kBarY});
    Sleep(300);
    EXPECT_EQ(Drag({BarX(31), kBarY}, {BarX(62) + 1, kBarY}, 300, 6).exitCode, 0);
    Tap(kAddBookmarkButton);
    Quit();

    const std::string resume = DeviceText("NAND/Media/Video/a clip.mp4.resume");
    const int position = std::atoi(resume.c_str());
    EXPECT_GE(position, 62) << resume;
    EXPECT_LE(position, 66) << resume;
    EXPECT_NE(resume.find("|120\n"), std::string::npos) << resume;
    EXPECT_NE(DeviceText("NAND/Program Files/NemarApp/Data/VIDEO_BOOKMARK.dat")
                  .find("\\NAND\\Media\\Video\\a clip.mp4|120|"),
              std::string::npos);

    StartFromMenu();
    Tap(kPlayButton);  // the last file, from where it stopped
    ASSERT_TRUE(PictureAt(kVideoCentre)) << Log();
    Quit();
    EXPECT_GE(RegistryNumber("Start Pos"), position);
    EXPECT_NE(DeviceText("NAND/Program Files/NemarApp/Data/VIDEO_BOOKMARK.dat")
                  .find("a clip.mp4|120|"),
              std::string::npos)
        << "the bookmark survives the second run";
}

TEST_F(CinoraOnDevice, NextABRepeatAndStopAct) {
    constexpr POINT kNextButton{772, 220}, kABButton{772, 350};
    // How many times the log holds `text`.
    auto count = [this](const std::string& text) {
        const std::string log = Log();
        int found = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++found;
        return found;
    };
    StartFromMenu();
    Tap(kFirstListRow);
    Tap(kFirstListRow);
    ASSERT_TRUE(PictureAt(kVideoCentre)) << Log();
    ASSERT_EQ(count("OpenMedia: \\NAND\\Media\\Video\\a clip.mp4"), 1) << Log();

    Tap(kNextButton);  // a short press: the next file, not a seek
    EXPECT_TRUE(Eventually(
        [&] { return count("OpenMedia: \\NAND\\Media\\Video\\b clip.mp4") == 1; }))
        << Log();
    ASSERT_TRUE(PictureAt(kVideoCentre)) << Log();

    // A at the first press; B at the first press after playback has moved past A, which
    // jumps back to A at once, and again each time playback reaches B.
    Tap(kABButton);
    for (int press = 0; press < 10 && count("1: Seek Time") == 0; ++press) {
        Tap(kABButton);
        Eventually([&] { return count("1: Seek Time") > 0; }, 2'000);
    }
    ASSERT_GE(count("1: Seek Time"), 1) << "B was never set\n" << Log();
    EXPECT_TRUE(Eventually([&] { return count("1: Seek Time") >= 3; })) << "no loop\n" << Log();

    // The shell's stop closes the file and keeps no resume point: play opens it again.
    PostMessageW(Player(), WM_PLAYER_CONTROL, kPlayerStop, 0);
    nemar::testing::WaitForWindowToSettle(Player());
    EXPECT_FALSE(std::filesystem::exists(Root() + "/NAND/Media/Video/b clip.mp4.resume"));
    Tap(kPlayButton);
    EXPECT_TRUE(Eventually(
        [&] { return count("OpenMedia: \\NAND\\Media\\Video\\b clip.mp4") == 2; }))
        << Log();
    Quit();
}

TEST_F(CinoraOnDevice, TakingOutTheCardStopsAClipPlayedFromIt) {
    EXPECT_EQ(Devicectl({"plug", "sd", "on"}).exitCode, 0);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Root() + "/SD Card"); }));
    ASSERT_TRUE(MakeClip(Root() + "/SD Card/card clip.mp4"));
    EXPECT_EQ(Devicectl({"run", "\\Program Files\\NemarApp\\cinora.exe",
                         "/AUTOPLAY /FN:\"\\SD Card\\card clip.mp4\""})
                  .exitCode,
              0);
    ASSERT_TRUE(Eventually([] { return Player() && IsWindowVisible(Player()); })) << Log();
    ASSERT_TRUE(PictureAt(kVideoCentre)) << Log();

    EXPECT_EQ(Devicectl({"plug", "sd", "off"}).exitCode, 0);
    EXPECT_TRUE(Eventually([] { return Shown(kMessageBoxClass); })) << Log();
    EXPECT_TRUE(EmptyAreaAt(kVideoCorner)) << "the picture is gone";
}

// The rows of the full-screen panel below y 300 that hold at least three pixels of the caption
// colour: their first and last row, or -1 and -1 when none do.
struct CaptionRows {
    int first = -1;
    int last = -1;
    int Extent() const { return first < 0 ? 0 : last - first + 1; }
};
CaptionRows CaptionRowsOf(const nemar::testing::Picture& panel,
                          const std::function<bool(std::uint32_t)>& isCaption) {
    CaptionRows rows;
    for (int y = 300; y < 480; ++y) {
        int count = 0;
        for (int x = 0; x < 800; ++x)
            count += isCaption(panel.At(x, y)) ? 1 : 0;
        if (count >= 3) {
            rows.first = rows.first < 0 ? y : rows.first;
            rows.last = y;
        }
    }
    return rows;
}

bool Near(std::uint32_t pixel, std::uint32_t colour) {
    const auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    for (int shift : {0, 8, 16}) {
        if (std::abs(channel(pixel, shift) - channel(colour, shift)) > 24)
            return false;
    }
    return true;
}

TEST_F(CinoraOnDevice, TwoLanguageCaptionsTakeTheSizeAndColourOfTheSettingsPage) {
    constexpr std::uint32_t kWhite = 0xFFFFFF, kPink = 0xF5989D;  // caption colours 0 and 1
    constexpr POINT kSettingsButton{28, 350}, kPageDownButton{772, 155};
    constexpr POINT kSmallPageButton{28, 90};
    // Options 16 (size) and 18 (colour) on rows 5 and 7 once the list shows options 11 to 20;
    // each row's right arrow lies 252 to 283 pixels from the row's left edge.
    constexpr int kListLeft = 445, kSizeRowY = 28 + 42 * 5 + 21, kColourRowY = 28 + 42 * 7 + 21;
    // A flat picture, so that only the captions have their colour; both languages shown.
    const std::string folder = Root() + "/NAND/Media/Video";
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
        {"-f", "lavfi", "-i", "color=c=0x203060:size=320x240:rate=10:duration=120", "-c:v",
         "libx264", "-pix_fmt", "yuv420p", "-preset", "ultrafast"},
        folder + "/a clip.mp4"));
    std::ofstream(folder + "/a clip.smi", std::ios::binary)
        << "<SAMI><BODY>\r\n<SYNC Start=0><P Class=KRCC>\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 "
           "HANGUL LINE<P Class=ENCC>ENGLISH LINE\r\n</BODY></SAMI>";
    ASSERT_EQ(Devicectl({"reg", "set", "HKLM\\NEMAR\\CONFIG\\VIDEO", "Caption Track", "dword",
                         "2"})
                  .exitCode,
              0);
    const auto fullScreenRows = [&](std::uint32_t colour) {
        CaptionRows rows;
        Eventually([&] {
            auto panel = nemar::testing::TakeScreenshot(Root());
            if (!panel)
                return false;
            rows = CaptionRowsOf(*panel, [&](std::uint32_t p) { return Near(p, colour); });
            return rows.Extent() > 0;
        });
        return rows;
    };

    StartFromMenu();
    Tap(kFirstListRow);
    Tap(kFirstListRow);
    ASSERT_TRUE(PictureAt(kVideoCentre)) << Log();
    Tap(kVideoCentre);
    const CaptionRows before = fullScreenRows(kWhite);
    ASSERT_GT(before.Extent(), 0) << "both caption lines over the picture\n" << Log();

    Tap({400, 240});  // the buttons over the picture
    Tap(kSmallPageButton);
    Tap(kSettingsButton);
    Tap(kPageDownButton);
    Tap(kPageDownButton);
    Tap({kListLeft + 60, kSizeRowY});
    Tap({kListLeft + 265, kSizeRowY});  // size 1 -> 2
    Tap({kListLeft + 60, kColourRowY});
    Tap({kListLeft + 265, kColourRowY});  // white -> pink
    Tap(kVideoCentre);
    const CaptionRows after = fullScreenRows(kPink);
    EXPECT_GT(after.Extent(), before.Extent()) << "the larger size";
    Tap({400, 240});
    Quit();
    EXPECT_EQ(RegistryNumber("Caption Size"), 2);
    EXPECT_EQ(RegistryNumber("Caption Color"), 1);

    StartFromMenu();
    Tap(kPlayButton);  // the last file again
    ASSERT_TRUE(PictureAt(kVideoCentre)) << Log();
    Tap(kVideoCentre);
    const CaptionRows again = fullScreenRows(kPink);
    EXPECT_EQ(again.first, after.first) << "the same size and place after the restart";
    EXPECT_EQ(again.last, after.last);
}

}  // namespace
