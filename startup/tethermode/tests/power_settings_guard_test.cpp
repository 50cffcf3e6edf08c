// The power settings the USB screen clears while a host is attached come back exactly as they
// were: the same type and value, or absent again.
#include "power_settings_guard.h"

#include <nemar/testing.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tethermode {
namespace {

using PowerSettingsGuardTest = nemar::testing::DeviceTest;

// Runs the guard against a test device's registry and compares the values before, during and
// after. They are read back as text that includes the type, such as "dword:00000000", so a changed
// type fails the comparison just as a changed number does. An absent value is compared the same
// way, as an empty optional. The two paths here name the same keys as the guard's own constants,
// in the form the reading helper takes.
constexpr char kBacklight[] = "HKCU\\ControlPanel\\Backlight";
constexpr char kTimeouts[] = "HKLM\\System\\CurrentControlSet\\Control\\Power\\TimeOuts";

// Puts one value into a known state: a number is written as REG_DWORD, and nullopt deletes the
// value. The key is created in both cases, so a case does not depend on what the device had before
// or on the case that ran earlier.
void SetDword(HKEY root, const WCHAR* key, const WCHAR* name, std::optional<DWORD> value) {
    HKEY handle = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, 0, nullptr, &handle, &disposition),
              ERROR_SUCCESS);
    if (value)
        RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                       sizeof *value);
    else
        RegDeleteValueW(handle, name);
    RegCloseKey(handle);
}

TEST_F(PowerSettingsGuardTest, PutsBackExactlyWhatWasThere) {
    struct Case {
        const char* what;
        std::optional<DWORD> useBattery, battIdle, acIdle;
    };
    // The second case has a value that is 0 from the start, where clearing changes nothing, and
    // the last mixes present and absent values, so each value must be remembered on its own.
    const Case kCases[] = {
        {"the usual values", 1, 2, 2},
        {"values other than the usual", 0, 5, 300},
        {"absent values", std::nullopt, std::nullopt, std::nullopt},
        {"mixed", 7, std::nullopt, 60},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SetDword(HKEY_CURRENT_USER, kBacklightKey, u"UseBattery", c.useBattery);
        SetDword(HKEY_LOCAL_MACHINE, kTimeoutsKey, u"BattSystemIdle", c.battIdle);
        SetDword(HKEY_LOCAL_MACHINE, kTimeoutsKey, u"ACSystemIdle", c.acIdle);
        // Taken from the registry rather than built from the case, so the final comparison is with
        // what was really stored.
        std::optional<std::string> before[] = {RegRead(kBacklight, "UseBattery"),
                                               RegRead(kTimeouts, "BattSystemIdle"),
                                               RegRead(kTimeouts, "ACSystemIdle")};

        // A new guard for each case, so nothing remembered carries over.
        PowerSettingsGuard guard;
        guard.SaveAndClear();
        // Absent values must read as zero here too, since clearing creates them.
        EXPECT_EQ(RegRead(kBacklight, "UseBattery"), "dword:00000000");
        EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), "dword:00000000");
        EXPECT_EQ(RegRead(kTimeouts, "ACSystemIdle"), "dword:00000000");

        guard.Restore();
        EXPECT_EQ(RegRead(kBacklight, "UseBattery"), before[0]);
        EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), before[1]);
        EXPECT_EQ(RegRead(kTimeouts, "ACSystemIdle"), before[2]);
    }
}

// Clearing replaces the string with a REG_DWORD, so the value can only come back right if the
// guard kept its type along with its bytes.
TEST_F(PowerSettingsGuardTest, AStringValueComesBackAsAString) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kTimeoutsKey, 0, nullptr, 0, 0, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    const WCHAR text[] = u"120";
    // sizeof counts the terminator, so four characters are stored for "120", as REG_SZ expects.
    RegSetValueExW(key, u"BattSystemIdle", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   sizeof text);
    RegCloseKey(key);
    std::optional<std::string> before = RegRead(kTimeouts, "BattSystemIdle");

    PowerSettingsGuard guard;
    guard.SaveAndClear();
    EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), "dword:00000000");
    guard.Restore();
    EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), before);
}

// Restore returns at once while nothing has been cleared, so the 5 stays and is not taken for a
// value to delete.
TEST_F(PowerSettingsGuardTest, RestoreWithoutSaveChangesNothing) {
    SetDword(HKEY_LOCAL_MACHINE, kTimeoutsKey, u"BattSystemIdle", 5);
    std::optional<std::string> before = RegRead(kTimeouts, "BattSystemIdle");
    PowerSettingsGuard guard;
    guard.Restore();
    EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), before);
}

}  // namespace
}  // namespace tethermode
