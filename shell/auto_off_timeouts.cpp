// Backlight and power time-outs. The system-idle and suspend time-outs stay 0 so that the
// shell, on the power manager's "useridle" transition, decides how the device goes down.
#include "auto_off_timeouts.h"

#include "shell_settings.h"

#include "device/registry_helpers.h"

#include <algorithm>
#include <iterator>

namespace {

// Converts stored setting indexes into seconds, writes them to the registry and signals events so
// that waiting programs can pick them up. ApplyLCDTimeouts and ApplyPowerTimeouts work alike: they
// read the values in force for battery and adapter, recompute the sides that type selects, let
// held force both to 0, and write both back. A side that was not selected therefore keeps its
// value unless held is set. The events come last, after the registry holds the new values.
constexpr WCHAR kBacklightKey[] = u"ControlPanel\\Backlight";
constexpr WCHAR kPowerTimeoutsKey[] = u"System\\CurrentControlSet\\Control\\Power\\TimeOuts";

// Position is the stored index. The default index 3 gives 60 here and 180 in the power table, the
// same as the fallbacks used when a time-out value itself is missing.
constexpr DWORD kBacklightSeconds[] = {0, 15, 30, 60, 120, 300};
constexpr DWORD kPowerSeconds[] = {0, 60, 120, 180, 240, 300, 600, 1800};

template <size_t N>
DWORD Clamped(const DWORD (&table)[N], DWORD index) {
    // The index is unsigned, so only the upper end needs limiting: 9 in a table of six becomes 5,
    // which is 300 seconds for the backlight.
    return table[std::min<DWORD>(index, N - 1)];
}

DWORD ReadDword(HKEY root, const WCHAR* key, const WCHAR* name, DWORD defaultValue) {
    // Preset so that the result is defined even if the read leaves it untouched.
    DWORD value = defaultValue;
    RegReadDWORDDefault(root, key, name, &value, defaultValue);
    return value;
}

// One side (battery or adapter) of the backlight: its flag, and unless only the flags are
// wanted, its time-out with the old one kept beside it.
struct BacklightSide {
    const WCHAR* setting;
    const WCHAR* timeout;
    const WCHAR* oldTimeout;
};

DWORD ApplyBacklightSide(const BacklightSide& side, bool flagsOnly) {
    DWORD index = ReadDword(HKEY_LOCAL_MACHINE, kDisplayKey, side.setting, 3);
    if (!flagsOnly) {
        // Must be read before the next write replaces it. Applying the same setting twice leaves
        // the old and current time-outs equal.
        DWORD old = ReadDword(HKEY_CURRENT_USER, kBacklightKey, side.timeout, 60);
        RegWriteDWORD(HKEY_CURRENT_USER, kBacklightKey, side.timeout,
                      BacklightTimeoutSeconds(index));
        RegWriteDWORD(HKEY_CURRENT_USER, kBacklightKey, side.oldTimeout, old);
    }
    // Index 0 means the auto-off is off for this side; any other index turns its flag on.
    return index != 0 ? 1 : 0;
}

// One side of the power time-outs: its user-idle time from the setting; unless only that is
// wanted, its system-idle and suspend time-outs are cleared.
struct PowerSide {
    const WCHAR* setting;
    const WCHAR* userIdle;
    const WCHAR* systemIdle;
    const WCHAR* suspend;
};

DWORD ApplyPowerSide(const PowerSide& side, bool userIdleOnly) {
    if (!userIdleOnly) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kPowerTimeoutsKey, side.systemIdle, 0);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kPowerTimeoutsKey, side.suspend, 0);
    }
    // The time is returned rather than written here, so that the caller can still replace it with
    // 0 while held.
    return PowerTimeoutSeconds(ReadDword(HKEY_LOCAL_MACHINE, kSystemKey, side.setting, 3));
}

void PulseNewEvent(const WCHAR* name) {
    // CreateEventW opens the event if it already exists, otherwise it makes an auto-reset one. If
    // no other process has it open, it disappears again at CloseHandle and the signal reaches
    // nobody.
    if (HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name)) {
        SetEvent(event);
        CloseHandle(event);
    }
}

void SetExistingEvent(const WCHAR* name) {
    // Opens only: when no process has created the event, nothing happens.
    if (HANDLE event = OpenEventW(EVENT_ALL_ACCESS, FALSE, name)) {
        SetEvent(event);
        CloseHandle(event);
    }
}

}  // namespace

DWORD BacklightTimeoutSeconds(DWORD index) {
    return Clamped(kBacklightSeconds, index);
}

DWORD PowerTimeoutSeconds(DWORD index) {
    return Clamped(kPowerSeconds, index);
}

void ApplyLCDTimeouts(int type, bool held) {
    static constexpr BacklightSide kBattery = {u"LCD AutoOff Battery", u"BatteryTimeout",
                                               u"OldBatteryTimeout"};
    static constexpr BacklightSide kAdapter = {u"LCD AutoOff Adapter", u"ACTimeout",
                                               u"OldACTimeout"};
    // The flags in force are the starting point, so type 1 leaves the adapter's flag alone and
    // type 2 the battery's.
    DWORD useBattery = ReadDword(HKEY_CURRENT_USER, kBacklightKey, u"UseBattery", 1);
    DWORD useExt = ReadDword(HKEY_CURRENT_USER, kBacklightKey, u"UseExt", 1);
    bool flagsOnly = type == 4;
    if (type == 1 || type == 3 || type == 4)
        useBattery = ApplyBacklightSide(kBattery, flagsOnly);
    if (type == 2 || type == 3 || type == 4)
        useExt = ApplyBacklightSide(kAdapter, flagsOnly);
    // Only the flags are cleared; time-outs written above stay stored. A later call with type 4
    // and held false rebuilds both flags from the settings without touching the time-outs.
    if (held)
        useBattery = useExt = 0;
    RegWriteDWORD(HKEY_CURRENT_USER, kBacklightKey, u"UseBattery", useBattery);
    RegWriteDWORD(HKEY_CURRENT_USER, kBacklightKey, u"UseExt", useExt);
    PulseNewEvent(u"BackLightChangeEvent");
}

void ApplyPowerTimeouts(int type, bool held) {
    static constexpr PowerSide kBattery = {u"Power AutoOff Battery", u"BattUserIdle",
                                           u"BattSystemIdle", u"BattSuspend"};
    static constexpr PowerSide kAdapter = {u"Power AutoOff Adapter", u"ACUserIdle",
                                           u"ACSystemIdle", u"ACSuspend"};
    // Read first so that a side not selected by type is written back unchanged.
    DWORD battery = ReadDword(HKEY_LOCAL_MACHINE, kPowerTimeoutsKey, kBattery.userIdle, 180);
    DWORD adapter = ReadDword(HKEY_LOCAL_MACHINE, kPowerTimeoutsKey, kAdapter.userIdle, 180);
    bool userIdleOnly = type == 8;
    if (type == 5 || type == 7 || type == 8)
        battery = ApplyPowerSide(kBattery, userIdleOnly);
    if (type == 6 || type == 7 || type == 8)
        adapter = ApplyPowerSide(kAdapter, userIdleOnly);
    // Here the user-idle times themselves become 0, as there are no separate flags. Type 8 with
    // held false restores them from the settings.
    if (held)
        battery = adapter = 0;
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kPowerTimeoutsKey, kBattery.userIdle, battery);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kPowerTimeoutsKey, kAdapter.userIdle, adapter);
    PulseNewEvent(u"PowerManager/ReloadActivityTimeouts");
    SetExistingEvent(u"PowerManager/ActivityTimer/UserActivity");
}

void SignalUserActivity() {
    SetExistingEvent(u"UserInputEvent");
    SetExistingEvent(u"PowerManager/ActivityTimer/UserActivity");
}
