// The main menu on a booted device, touched as a user touches it: devicectl lays a root with the
// build's programs and boots it (bootkick, hubcore, portalfx with the real menu control), taps
// go to the panel through devicectl, and the music player is a stand-in program installed under
// its device name (shell/tests/standin), whose window shows that the shell started it.
#include "device/program_messages.h"

#include <nemar/testing/booted_device_test.h>
#include <nemar/testing/device_paths.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/panel_probe.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace menutest {
namespace {

namespace fs = std::filesystem;
using nemar::testing::Eventually;

constexpr WCHAR kMessageBoxClass[] = u"40AAA087-F22C-4ea3-9F49-A4ED26444116";
constexpr char kAudioPlayer[] = "\\Program Files\\NemarApp\\tunora.exe";

// Where the default menu's first page shows its tiles (four by two), and the OK button of the
// shell's system message (a box of OK and Cancel in the middle of the panel).
struct Spot {
    int x, y;
};
constexpr Spot kVideosTile{142, 150};
constexpr Spot kMusicTile{314, 150};
constexpr Spot kBoxOkButton{315, 305};

// Booting the device takes bootkick's and the shell's start-up, with their pictures.
constexpr DWORD kBootWaitMs = 30'000;

class MenuOnDevice : public nemar::testing::BootedDeviceTest {
protected:
    void SetUp() override {
        BootedDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(fs::exists(nemar::testing::JoinDevicePath(Root(), kAudioPlayer)));
    }

    // devicectl's output (stdout and stderr).
    std::string Ctl(const std::vector<std::string>& arguments) const {
        return Devicectl(arguments).output;
    }

    void Tap(Spot spot) const {
        std::string output = Ctl({"tap", std::to_string(spot.x), std::to_string(spot.y)});
        EXPECT_EQ(output, "") << "tap " << spot.x << "," << spot.y;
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

    void InstallAudioStandin() {
        ASSERT_TRUE(InstallFromImageAs("Windows/shell_standin.exe", kAudioPlayer));
    }

    std::string Log() const { return Ctl({"log"}); }
};

TEST_F(MenuOnDevice, TappingMusicStartsTheInstalledPlayer) {
    InstallAudioStandin();
    ASSERT_NE(WaitForMenuInFront(), nullptr) << Log();

    Tap(kMusicTile);
    EXPECT_NE(WaitForShownWindow(kAudioPlayerWindowClass), nullptr) << Log();
}

// A tap on an entry whose program is missing brings the shell's message; once it is answered
// and the player is installed, a tap on Music starts it, whether the first tap went to Music
// itself (before its player was there) or to another entry.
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

    Tap(GetParam().tile);
    ASSERT_NE(WaitForShownWindow(kMessageBoxClass), nullptr) << Log();
    Tap(kBoxOkButton);
    ASSERT_TRUE(Eventually([] { return FindWindowW(kMessageBoxClass, nullptr) == nullptr; }));
    InstallAudioStandin();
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

INSTANTIATE_TEST_SUITE_P(FirstTap, MenuAfterMissingProgram,
                         ::testing::Values(MissingFirst{"Music", kMusicTile},
                                           MissingFirst{"Videos", kVideosTile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
