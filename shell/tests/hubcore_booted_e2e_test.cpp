// The shell on a booted device, driven through devicectl as a user drives it: the power key's
// short presses, taps on a panel the power key darkened, the hold switch, and `devicectl init`
// on the root of the running device. devicectl lays the root with the build's programs and
// boots it (bootkick, hubcore, portalfx with the real menu control); the music player is the
// stand-in program installed under its device name.
#include "device/program_messages.h"

#include <nemar/testing/booted_device_test.h>
#include <nemar/testing/eventually.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace shelltest {
namespace {

using nemar::testing::Eventually;
using nemar::testing::ProgramResult;

constexpr WCHAR kMessageBoxClass[] = u"40AAA087-F22C-4ea3-9F49-A4ED26444116";
constexpr char kAudioPlayer[] = "\\Program Files\\NemarApp\\tunora.exe";
constexpr char kSystemKey[] = "HKLM\\NEMAR\\CONFIG\\SYSTEM";

// Where the default menu's first page shows its DMB and Music tiles, as devicectl tap takes
// them. DMB is another maker's program, which the set never installs.
const std::vector<std::string> kDmbTile = {"tap", "142", "322"};
const std::vector<std::string> kMusicTile = {"tap", "314", "150"};

// Booting takes bootkick's and the shell's start-up, with their pictures.
constexpr DWORD kBootMs = 30'000;

class ShellOnDevice : public nemar::testing::BootedDeviceTest {
protected:
    void SetUp() override {
        BootedDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(InstallFromImageAs("Windows/shell_standin.exe", kAudioPlayer));
        ASSERT_TRUE(Eventually(
            [] {
                HWND menu = FindWindowW(nullptr, kMenuWindowName);
                return menu && IsWindowVisible(menu) && GetForegroundWindow() == menu;
            },
            kBootMs))
            << Log();
    }

    std::string Ctl(const std::vector<std::string>& arguments) const {
        return Devicectl(arguments).output;
    }
    std::string Log() const { return Ctl({"log"}); }

    void Tap(const std::vector<std::string>& tap) const { EXPECT_EQ(Ctl(tap), ""); }

    bool BacklightOn() const { return Ctl({"state"}).find("backlight: on") != std::string::npos; }
    bool WaitForBacklight(bool on) const {
        return Eventually([&] { return BacklightOn() == on; });
    }

    // "Hold On" as the shell stores it once it has taken a change of the hold switch in.
    bool WaitForStoredHold(bool on) const {
        std::string expected = on ? "dword:00000001\n" : "dword:00000000\n";
        return Eventually([&] { return Ctl({"reg", "get", kSystemKey, "Hold On"}) == expected; });
    }

    // The shell takes the menu's commands in order: once the DMB tile's missing-program
    // message shows, every tap the menu took before it has been acted on.
    void TapDmbAndWaitForItsMessage() const {
        Tap(kDmbTile);
        EXPECT_TRUE(Eventually([] {
            HWND box = FindWindowW(kMessageBoxClass, nullptr);
            return box && IsWindowVisible(box);
        })) << Log();
    }

    bool AudioPlayerStarted() const {
        return Ctl({"ps"}).find("tunora.exe") != std::string::npos;
    }

    // devicehost's own log, where it says which program ended on a fault signal.
    std::string HostLog() const {
        std::ifstream file(Root() + "/run/devicehost.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(ShellOnDevice, SixShortPowerPressesToggleThePanelSixTimes) {
    const std::vector<std::vector<std::string>> kPresses = {
        {"key", "power"},
        {"key", "power", "--hold", "400"},
    };
    for (const auto& press : kPresses) {
        SCOPED_TRACE(::testing::PrintToString(press));
        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE(i);
            bool lit = BacklightOn();
            ASSERT_EQ(Ctl(press), "");
            ASSERT_TRUE(WaitForBacklight(!lit)) << Log();
        }
        EXPECT_TRUE(BacklightOn());
    }
}

TEST_F(ShellOnDevice, ATapOnThePanelThePowerKeyDarkenedIsSwallowedAndLeavesItDark) {
    ASSERT_EQ(Ctl({"key", "power"}), "");
    ASSERT_TRUE(WaitForBacklight(false)) << Log();
    Tap(kMusicTile);
    EXPECT_FALSE(BacklightOn());

    ASSERT_EQ(Ctl({"key", "power"}), "");
    ASSERT_TRUE(WaitForBacklight(true)) << Log();
    TapDmbAndWaitForItsMessage();
    EXPECT_FALSE(AudioPlayerStarted()) << Ctl({"ps"});
}

TEST_F(ShellOnDevice, HoldSwitchLocksTouchesAndThePowerKey) {
    ASSERT_EQ(Ctl({"hold", "on"}), "");
    ASSERT_TRUE(WaitForStoredHold(true)) << Log();
    Tap(kMusicTile);
    // Long enough for the shell to see it on several polls; over by the time "key: 0" shows.
    ASSERT_EQ(Ctl({"key", "power", "--hold", "400"}), "");
    ASSERT_TRUE(Eventually([&] { return Ctl({"state"}).find("key: 0 ") != std::string::npos; }));

    ASSERT_EQ(Ctl({"hold", "off"}), "");
    ASSERT_TRUE(WaitForStoredHold(false)) << Log();
    EXPECT_TRUE(BacklightOn()) << "the power key acted under the hold switch";
    TapDmbAndWaitForItsMessage();
    EXPECT_FALSE(AudioPlayerStarted()) << "a touch acted under the hold switch";
}

// A storage host attached while the shell's message box is up: the shell closes the box and
// leaves for the USB screen without faulting, though the box's call was still on its stack when
// the attach came.
TEST_F(ShellOnDevice, StorageAttachWhileAMessageIsUpLeavesForTheUsbScreen) {
    TapDmbAndWaitForItsMessage();
    ASSERT_EQ(Ctl({"usbhost", "mass-storage"}), "");
    ASSERT_EQ(Ctl({"plug", "usb", "on"}), "");
    EXPECT_TRUE(Eventually([&] {
        std::string running = Ctl({"ps"});
        return running.find("tethermode.exe") != std::string::npos &&
               running.find("hubcore.exe") == std::string::npos;
    })) << Log();
    EXPECT_EQ(HostLog().find("(hubcore.exe) crashed"), std::string::npos) << HostLog();
}

TEST_F(ShellOnDevice, InitOnTheRunningRootIsRefusedAndTheDeviceRunsOn) {
    std::string before = Ctl({"ps"});
    ProgramResult init = Devicectl({"init"});
    EXPECT_EQ(init.exitCode, 1);
    EXPECT_NE(init.output.find("devicectl: init: a device runs on " + Root() +
                               "; nothing was changed"),
              std::string::npos)
        << init.output;
    EXPECT_EQ(Ctl({"ps"}), before);

    // The shell still answers the keys.
    ASSERT_EQ(Ctl({"key", "power"}), "");
    EXPECT_TRUE(WaitForBacklight(false)) << Log();
}

}  // namespace
}  // namespace shelltest
