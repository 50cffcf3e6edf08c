// Reading the power settings of the registry (see power_settings.h).
#include "devices/power_settings.h"

#include <winerror.h>
#include <winreg.h>

namespace nemar::devices {

namespace {

// One REG_DWORD of an open key, or the default when it is absent or of another type.
DWORD DwordOf(HKEY key, const WCHAR* name, DWORD defaultValue) {
    DWORD value = 0;
    DWORD type = 0;
    // In bytes, both ways: the room offered on entry, the size of the stored data on return. A
    // value longer than four bytes makes the query fail and gives the default.
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return defaultValue;
    return value;
}

// Holds an open registry key for the length of one read. A key that cannot be opened is no error:
// its values then read as their defaults.
class Key {
public:
    Key(HKEY root, const WCHAR* path) {
        if (RegOpenKeyExW(root, path, 0, 0, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~Key() {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same HKEY twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    DWORD Dword(const WCHAR* name, DWORD defaultValue) const {
        return m_key ? DwordOf(m_key, name, defaultValue) : defaultValue;
    }

private:
    HKEY m_key = nullptr;
};

}  // namespace

PowerTimeouts ReadPowerTimeouts() {
    Key key(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Power\\TimeOuts");
    PowerTimeouts timeouts;
    // A missing key, a missing value and a stored 0 all come out as 0, so callers cannot tell them
    // apart.
    timeouts.battUserIdleS = key.Dword(u"BattUserIdle", 0);
    timeouts.acUserIdleS = key.Dword(u"ACUserIdle", 0);
    return timeouts;
}

BacklightSettings ReadBacklightSettings() {
    Key key(HKEY_CURRENT_USER, u"ControlPanel\\Backlight");
    BacklightSettings settings;
    // Any nonzero DWORD counts as true, while a value stored as a string counts as absent and
    // gives false.
    settings.useBattery = key.Dword(u"UseBattery", 0) != 0;
    settings.useExternal = key.Dword(u"UseExt", 0) != 0;
    settings.batteryTimeoutS = key.Dword(u"BatteryTimeout", 0);
    settings.acTimeoutS = key.Dword(u"ACTimeout", 0);
    return settings;
}

OffType ReadOffType() {
    Key key(HKEY_LOCAL_MACHINE, u"Drivers\\Builtin\\Pio");
    // Suspend needs a stored DWORD of exactly 2. An absent value reads as 1, and that or any other
    // number, such as 0 or 3, means power off.
    return key.Dword(u"OffType", 1) == 2 ? OffType::Suspend : OffType::PowerOff;
}

}  // namespace nemar::devices
