// Auto-off settings turned into the backlight and power-manager time-outs.
#include "auto_off_timeouts.h"

#include "device/registry_helpers.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

namespace {

// Both keys are read and written under different roots: the backlight one under HKEY_CURRENT_USER,
// the power one under HKEY_LOCAL_MACHINE.
constexpr WCHAR kBacklight[] = u"ControlPanel\\Backlight";
constexpr WCHAR kPower[] = u"System\\CurrentControlSet\\Control\\Power\\TimeOuts";

class AutoOffTimeouts : public nemar::testing::DeviceTest {
protected:
    static DWORD Read(HKEY root, const WCHAR* key, const WCHAR* name) {
        // The start value is none of the expected ones, so a read that stores nothing can't pass
        // for a written 0.
        DWORD value = 0xDEAD;
        RegReadDWORD(root, key, name, &value);
        return value;
    }
    static void Set(HKEY root, const WCHAR* key, const WCHAR* name, DWORD value) {
        RegWriteDWORD(root, key, name, value);
    }
};

TEST_F(AutoOffTimeouts, StoredIndexesMapToSecondsAndPastTheEndToTheLast) {
    // Index 5 is the last entry, 300 seconds; 6 is the first one past it. 0xFFFFFFFF must also
    // give 300, so the index may not be taken as a signed -1.
    const DWORD kBacklightCases[][2] = {{0, 0}, {1, 15}, {5, 300}, {6, 300}, {0xFFFFFFFF, 300}};
    for (const auto& c : kBacklightCases)
        EXPECT_EQ(BacklightTimeoutSeconds(c[0]), c[1]) << c[0];
    // Here the last entry is index 7, 1800 seconds, and 8 and 100 fall back to it.
    const DWORD kPowerCases[][2] = {{0, 0}, {3, 180}, {7, 1800}, {8, 1800}, {100, 1800}};
    for (const auto& c : kPowerCases)
        EXPECT_EQ(PowerTimeoutSeconds(c[0]), c[1]) << c[0];
}

TEST_F(AutoOffTimeouts, BatteryBacklightSwitchedOffWritesZeroAndKeepsTheOldValue) {
    Set(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD AutoOff Battery", 0);
    Set(HKEY_CURRENT_USER, kBacklight, u"BatteryTimeout", 45);
    Set(HKEY_CURRENT_USER, kBacklight, u"ACTimeout", 77);
    // The event is manual-reset and exists before the call, so a signal given during the call is
    // still there when the test looks.
    HANDLE changed = CreateEventW(nullptr, TRUE, FALSE, u"BackLightChangeEvent");
    ApplyLCDTimeouts(1, false);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseBattery"), 0u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"BatteryTimeout"), 0u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"OldBatteryTimeout"), 45u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"ACTimeout"), 77u);  // type 1: battery only
    // A wait of 0 ms only looks: the event must already be set when ApplyLCDTimeouts returns.
    EXPECT_EQ(WaitForSingleObject(changed, 0), WAIT_OBJECT_0);
    CloseHandle(changed);
}

TEST_F(AutoOffTimeouts, HeldBacklightChangesOnlyTheFlags) {
    Set(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD AutoOff Battery", 2);
    Set(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD AutoOff Adapter", 9);
    Set(HKEY_CURRENT_USER, kBacklight, u"BatteryTimeout", 45);
    Set(HKEY_CURRENT_USER, kBacklight, u"ACTimeout", 77);
    // With the second argument true both Use flags go to 0, while 45 and 77 stay as they were.
    ApplyLCDTimeouts(4, true);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseBattery"), 0u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseExt"), 0u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"BatteryTimeout"), 45u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"ACTimeout"), 77u);

    // The same stored indexes now take effect: index 2 gives 30 seconds, index 9 the last entry,
    // and the replaced 77 moves to OldACTimeout.
    ApplyLCDTimeouts(3, false);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"UseBattery"), 1u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"BatteryTimeout"), 30u);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"ACTimeout"), 300u);  // index 9 clamped
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kBacklight, u"OldACTimeout"), 77u);
}

TEST_F(AutoOffTimeouts, PowerTimeoutsLeaveTheDecisionToTheShell) {
    Set(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power AutoOff Battery", 7);
    Set(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power AutoOff Adapter", 7);
    // The four values start at 5, so the zeros expected after the call can only come from a write.
    for (const WCHAR* name : {u"BattSystemIdle", u"BattSuspend", u"ACSystemIdle", u"ACSuspend"})
        Set(HKEY_LOCAL_MACHINE, kPower, name, 5);
    HANDLE activity =
        CreateEventW(nullptr, TRUE, FALSE, u"PowerManager/ActivityTimer/UserActivity");
    ApplyPowerTimeouts(7, false);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"BattUserIdle"), 1800u);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"ACUserIdle"), 1800u);
    for (const WCHAR* name : {u"BattSystemIdle", u"BattSuspend", u"ACSystemIdle", u"ACSuspend"})
        EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, name), 0u);
    // The user-activity event must be set by the time the call returns, as with the backlight
    // event.
    EXPECT_EQ(WaitForSingleObject(activity, 0), WAIT_OBJECT_0);

    ApplyPowerTimeouts(8, true);  // entering USB mode: user-idle off, nothing else touched
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"BattUserIdle"), 0u);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kPower, u"ACUserIdle"), 0u);
    CloseHandle(activity);
}

}  // namespace
