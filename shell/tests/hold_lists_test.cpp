// The controller's hold lists against the auto-off time-outs: every program that holds keeps
// the auto-off off, and only the release of the last one gives it back.
#include "main_ctl.h"
#include "shell_state.h"

#include "device/registry_helpers.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

namespace {

// Calls the controller's two hold handlers directly and reads back the registry values they
// change, the backlight under the current user and the power time-outs under the local machine. A
// handler takes a program and 1 to hold or 0 to release. SetUp stores 2 for the auto-off settings
// on battery and adapter, so that the last release has a nonzero setting to bring back.
constexpr WCHAR kBacklight[] = u"ControlPanel\\Backlight";
constexpr WCHAR kPower[] = u"System\\CurrentControlSet\\Control\\Power\\TimeOuts";

class HoldLists : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_NE(CreateShellState(), nullptr);
        controller = std::make_unique<CMainCtl>();
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD AutoOff Battery", 2);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD AutoOff Adapter", 2);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power AutoOff Battery", 2);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power AutoOff Adapter", 2);
    }
    void TearDown() override {
        // Dropped by hand, since a member would otherwise outlive TearDown and the shell state
        // that was created before it.
        controller.reset();
        DestroyShellState();
        DeviceTest::TearDown();
    }
    static DWORD Read(HKEY root, const WCHAR* key, const WCHAR* name) {
        // If the read leaves the value untouched, 0xDEAD fails the comparisons with 0, 1 and 120;
        // starting from 0 would look like a hold.
        DWORD value = 0xDEAD;
        RegReadDWORD(root, key, name, &value);
        return value;
    }
    std::unique_ptr<CMainCtl> controller;
};

TEST_F(HoldLists, TheBacklightComesBackOnlyWhenTheLastHolderLetsGo) {
    controller->OnLCDAutoOffState(kProgramVideo, 1);
    controller->OnLCDAutoOffState(kProgramAudio, 1);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseBattery"), 0u);
    controller->OnLCDAutoOffState(kProgramVideo, 0);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseBattery"), 0u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseExt"), 0u);
    controller->OnLCDAutoOffState(kProgramVideo, 0);  // released twice: nothing changes
    // A plain counter would be at zero here, two holds less two releases, although the audio
    // player still holds. Holders therefore have to be told apart by program.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseBattery"), 0u);
    controller->OnLCDAutoOffState(kProgramAudio, 0);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseBattery"), 1u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseExt"), 1u);
}

TEST_F(HoldLists, ThePowerAutoOffComesBackOnlyWhenTheLastHolderLetsGo) {
    controller->OnPowerAutoOffState(kProgramVideo, 1);
    controller->OnPowerAutoOffState(kProgramRecorder, 1);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"BattUserIdle"), 0u);
    // The later holder lets go first here, the reverse of the backlight test, so the order of
    // release must not matter.
    controller->OnPowerAutoOffState(kProgramRecorder, 0);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"BattUserIdle"), 0u);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"ACUserIdle"), 0u);
    controller->OnPowerAutoOffState(kProgramVideo, 0);
    // The stored setting of 2 comes back as 120, which is 60 for each unit, while the backlight
    // values are only switched between 0 and 1.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"BattUserIdle"), 120u);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"ACUserIdle"), 120u);
}

}  // namespace
