// The main menu on a booted device, touched as a user touches it: devicectl lays a root with the
// build's programs and boots it (bootkick, hubcore, portalfx with the real menu control), taps
// go to the panel through devicectl, and the music player (tunora) is the build's.
#include "device/program_messages.h"

#include <nemar/testing/booted_device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/memory_picture.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace menutest {
namespace {

using nemar::testing::Eventually;

constexpr WCHAR kMessageBoxClass[] = u"40AAA087-F22C-4ea3-9F49-A4ED26444116";

// Where the default menu's first page shows its tiles (four by two), and the OK button of the
// shell's system message (a box of OK and Cancel in the middle of the panel).
struct Spot {
    int x, y;
};
constexpr Spot kMusicTile{314, 150};
constexpr Spot kFlashTile{658, 150};
constexpr Spot kBoxOkButton{315, 305};

// Booting the device takes bootkick's and the shell's start-up, with their pictures.
constexpr DWORD kBootWaitMs = 30'000;

class MenuOnDevice : public nemar::testing::BootedDeviceTest {
protected:
    // devicectl's output (stdout and stderr).
    std::string Ctl(const std::vector<std::string>& arguments) const {
        return Devicectl(arguments).output;
    }

    void Tap(Spot spot) const {
        std::string output = Ctl({"tap", std::to_string(spot.x), std::to_string(spot.y)});
        EXPECT_EQ(output, "") << "tap " << spot.x << "," << spot.y;
    }
    // A tap on the menu, then a wait until the menu has handled it: it forgets touches that
    // queue up meanwhile, so a next tap given sooner may be lost on a busy machine.
    void TapMenu(Spot spot, HWND menu) const {
        Tap(spot);
        EXPECT_TRUE(nemar::testing::WaitForWindowToSettle(menu));
    }

    // The booted device shows the menu in front; its window, or null.
    static HWND WaitForMenuInFront() {
        HWND menu = nullptr;
        bool inFront = Eventually(
            [&] {
                menu = FindWindowW(nullptr, kMenuWindowName);
                return menu && IsWindowVisible(menu) && GetForegroundWindow() == menu;
            },
            kBootWaitMs);
        return inFront ? menu : nullptr;
    }

    static HWND WaitForShownWindow(const WCHAR* windowClass) {
        HWND window = nullptr;
        Eventually([&] {
            window = FindWindowW(windowClass, nullptr);
            return window && IsWindowVisible(window);
        });
        return window;
    }

    std::string Log() const { return Ctl({"log"}); }
};

TEST_F(MenuOnDevice, TappingMusicStartsTheInstalledPlayer) {
    ASSERT_NE(WaitForMenuInFront(), nullptr) << Log();

    Tap(kMusicTile);
    EXPECT_NE(WaitForShownWindow(kAudioPlayerWindowClass), nullptr) << Log();
}

// A tap on an entry whose program is missing brings the shell's message; once it is answered, a
// tap on Music starts the music player, whichever entry the first tap went to.
struct MissingFirst {
    const char* name;
    Spot tile;
};

void PrintTo(const MissingFirst& first, std::ostream* out) {
    *out << first.name;
}

class MenuAfterMissingProgram : public MenuOnDevice,
                                public ::testing::WithParamInterface<MissingFirst> {};

TEST_P(MenuAfterMissingProgram, TheMessageIsAnsweredAndTheInstalledPlayerStarts) {
    HWND menu = WaitForMenuInFront();
    ASSERT_NE(menu, nullptr) << Log();

    TapMenu(GetParam().tile, menu);
    ASSERT_NE(WaitForShownWindow(kMessageBoxClass), nullptr) << Log();
    Tap(kBoxOkButton);
    ASSERT_TRUE(Eventually([] { return FindWindowW(kMessageBoxClass, nullptr) == nullptr; }));
    Tap(kMusicTile);
    EXPECT_NE(WaitForShownWindow(kAudioPlayerWindowClass), nullptr) << Log();
}

// The strip's battery gauge (default theme): green from its left end while the charge is high,
// red and short once the battery runs low.
TEST_F(MenuOnDevice, TheStripUnderTheMenuFollowsTheBattery) {
    using nemar::testing::PanelShows;
    constexpr std::uint32_t kGauge = 0x50C85A, kLow = 0xDC3C32, kStripBackground = 0x18181C;
    ASSERT_NE(WaitForMenuInFront(), nullptr) << Log();
    EXPECT_TRUE(PanelShows(Root(), {{724, 464, kGauge}, {770, 464, kGauge}}));

    Ctl({"battery", "12"});
    EXPECT_TRUE(PanelShows(Root(), {{724, 464, kLow}, {770, 464, kStripBackground}}));
}

// Every tile of every page of the default menu on a K1, as a user tries them one after the
// other: each starts its program (here only the music player, the picture viewer, the file
// browser, the recorder, the settings program and the power-off choice screen are installed), shows a message that
// goes when answered, with no busy pop-up over it, or does nothing (the WiFi entries of a model
// without WiFi). Whichever, the menu is in front again afterwards: no tile leaves a panel with
// nothing on it.
TEST_F(MenuOnDevice, EveryTileLeavesTheMenuUsable) {
    enum class Outcome { kMessage, kProgram, kNothing };
    struct Tile {
        const char* label;
        Outcome outcome;
        const WCHAR* programClass = nullptr;  // the window of the program it starts
    };
    struct Page {
        const char* title;
        std::vector<Tile> tiles;  // as a K1 in English shows them, row by row
    };
    const Page kPages[] = {
        {"Media",
         {{"Videos", Outcome::kProgram, kVideoPlayerWindowClass},
          {"Music", Outcome::kProgram, kAudioPlayerWindowClass},
          {"Pictures", Outcome::kProgram, kImageViewerWindowClass}, {"Flash", Outcome::kMessage},
          {"DMB", Outcome::kMessage},
          {"Recorder", Outcome::kProgram, kRecorderWindowClass},
          {"Study", Outcome::kMessage}, {"Dictionary", Outcome::kMessage}}},
        {"Tools",
         {{"Documents", Outcome::kProgram, kTextViewerWindowClass},
          {"Files", Outcome::kProgram, kFileBrowserWindowClass},
          {"Office", Outcome::kMessage}, {"Memo", Outcome::kMessage},
          {"Calculator", Outcome::kMessage}, {"World Clock", Outcome::kMessage},
          {"Converter", Outcome::kMessage}}},
        {"Games",
         {{"Solitaire", Outcome::kMessage}, {"FreeCell", Outcome::kMessage},
          {"Gem Breaker", Outcome::kMessage}}},
        {"Online",
         {{"Internet", Outcome::kNothing}, {"WiFi", Outcome::kNothing},
          {"WiFi On/Off", Outcome::kNothing}}},
        {"System",
         {{"Settings", Outcome::kProgram, kSettingsWindowClass},
          {"Control Panel", Outcome::kMessage},
          {"Explorer", Outcome::kMessage}, {"Desktop", Outcome::kMessage},
          {"Power Off", Outcome::kProgram, kPowerOffScreenWindowClass}}},
    };
    constexpr Spot kNextPage{770, 236};
    constexpr DWORD kNothingWaitMs = 2000;  // what a tile that acts shows comes well before
    constexpr DWORD kBusyWaitMs = 500;      // the busy pop-up comes at once if it comes

    HWND menu = WaitForMenuInFront();
    ASSERT_NE(menu, nullptr) << Log();
    auto visible = [](const WCHAR* windowClass, const WCHAR* windowName = nullptr) {
        HWND window = FindWindowW(windowClass, windowName);
        return window && IsWindowVisible(window);
    };
    for (const Page& page : kPages) {
        for (std::size_t slot = 0; slot < page.tiles.size(); ++slot) {
            const Tile& tile = page.tiles[slot];
            SCOPED_TRACE(std::string(page.title) + " / " + tile.label);
            TapMenu({142 + 172 * int(slot % 4), 150 + 172 * int(slot / 4)}, menu);
            switch (tile.outcome) {
            case Outcome::kMessage:
                ASSERT_TRUE(Eventually([&] { return visible(kMessageBoxClass); })) << Log();
                EXPECT_FALSE(Eventually([&] { return visible(u"SysWaitWnd"); }, kBusyWaitMs))
                    << "the busy pop-up covers the message";
                Tap(kBoxOkButton);
                EXPECT_TRUE(Eventually([&] { return !visible(kMessageBoxClass); }));
                break;
            case Outcome::kProgram: {
                HWND program = nullptr;
                ASSERT_TRUE(Eventually([&] {
                    program = FindWindowW(tile.programClass, nullptr);
                    return program && IsWindowVisible(program);
                })) << Log();
                PostMessageW(program, WM_REQUEST_EXIT, 0, 0);
                EXPECT_TRUE(Eventually([&] { return !FindWindowW(tile.programClass, nullptr); }));
                break;
            }
            case Outcome::kNothing:
                EXPECT_FALSE(Eventually([&] { return visible(kMessageBoxClass); }, kNothingWaitMs));
                break;
            }
            // Taps reach the menu: it shows, with nothing of the shell's or a program over it.
            ASSERT_TRUE(Eventually([&] {
                return IsWindowVisible(menu) && !visible(kMessageBoxClass) &&
                       !visible(u"SysWaitWnd") && !visible(u"SysScrWnd") &&
                       !visible(kPowerOffScreenWindowClass) && !visible(kRecorderWindowClass);
            })) << "the menu is not in front again";
        }
        TapMenu(kNextPage, menu);
    }
}

// Whether the strip under the menu shows `number` beside its volume bar: the pixels of the
// default theme's text colour there are those of the number drawn alone in the same box.
bool StripShowsNumber(const nemar::testing::Picture& panel, const std::u16string& number) {
    constexpr RECT kNumberBox{226, 448, 290, 480};
    constexpr COLORREF kText = RGB(0xEB, 0xEB, 0xEB);
    nemar::testing::MemoryPicture alone(800, 480);
    RECT box = kNumberBox;
    SetTextColor(alone.Dc(), kText);
    SetBkMode(alone.Dc(), TRANSPARENT);
    DrawTextW(alone.Dc(), number.c_str(), int(number.size()), &box,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if ((panel.At(x, y) == 0xEBEBEB) != (alone.At(x, y) == kText))
                return false;
    return true;
}

// The volume as the user sees it: the pop-up's level (its buttons step it) is the number the
// strip shows, at once and again after a low-battery power-off and the next start.
TEST_F(MenuOnDevice, TheStripShowsThePopupsLevelAlsoAfterALowBatteryPowerOff) {
    constexpr WCHAR kVolumePopupClass[] = u"21804C29-40E1-4358-9D60-6C3CFFA34811";
    constexpr Spot kPopupVolumeUp{545, 262};
    ASSERT_NE(WaitForMenuInFront(), nullptr) << Log();
    auto stripShows = [&](const std::u16string& number) {
        return Eventually([&] {
            std::optional<nemar::testing::Picture> panel = nemar::testing::TakeScreenshot(Root());
            return panel && StripShowsNumber(*panel, number);
        });
    };
    EXPECT_TRUE(stripShows(u"20")) << "the level of a new device";

    Ctl({"key", "volup"});
    ASSERT_NE(WaitForShownWindow(kVolumePopupClass), nullptr) << Log();
    Tap(kPopupVolumeUp);
    Tap(kPopupVolumeUp);
    EXPECT_TRUE(stripShows(u"23"));

    Ctl({"battery", "3"});
    ASSERT_TRUE(Eventually([&] { return Ctl({"state"}).find("power: off") != std::string::npos; },
                           kBootWaitMs))
        << Log();
    Ctl({"battery", "80"});
    Ctl({"key", "power"});
    ASSERT_NE(WaitForMenuInFront(), nullptr) << Log();
    EXPECT_TRUE(stripShows(u"23"));
    Ctl({"key", "volup"});
    EXPECT_TRUE(stripShows(u"24")) << "the pop-up goes on from the level kept";
}

INSTANTIATE_TEST_SUITE_P(FirstTap, MenuAfterMissingProgram,
                         ::testing::Values(MissingFirst{"Flash", kFlashTile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
