// The power settings the USB screen changes and puts back (see power_settings_guard.h).
#include "power_settings_guard.h"

#include <nemar/unique_handle.h>

namespace tethermode {

namespace {

// Saves three registry values, overwrites them with zero and later puts them back, raising two
// named events after each change so that the new values are read. SaveAndClear fills m_saved and
// sets m_cleared; Restore acts only while that flag is set. The class has no destructor that
// restores, so its owner has to call Restore.
constexpr WCHAR kBacklightEvent[] = u"BackLightChangeEvent";
constexpr WCHAR kTimeoutsEvent[] = u"PowerManager/ReloadActivityTimeouts";

// Registry values are small; anything larger than this is not a time-out worth keeping.
constexpr DWORD kLargestValueBytes = 4096;

void Signal(const WCHAR* name) {
    // An auto-reset event, not signalled at first. CreateEventW opens the existing event if the
    // name is already in use, so a process waiting on it is woken.
    nemar::UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, name));
    if (event)
        SetEvent(event.get());
}

void WriteValue(HKEY root, const WCHAR* keyName, const WCHAR* name, DWORD type, const BYTE* data,
                DWORD size) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root, keyName, 0, nullptr, 0, 0, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, type, data, size);
    RegCloseKey(key);
}

void DeleteValue(HKEY root, const WCHAR* keyName, const WCHAR* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyName, 0, 0, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

}  // namespace

void PowerSettingsGuard::SaveAndClear() {
    // The list is rebuilt from the registry on each call, so Restore belongs before the next
    // SaveAndClear; otherwise the zeros would be remembered as the originals.
    m_saved = {
        {HKEY_CURRENT_USER, kBacklightKey, u"UseBattery"},
        {HKEY_LOCAL_MACHINE, kTimeoutsKey, u"BattSystemIdle"},
        {HKEY_LOCAL_MACHINE, kTimeoutsKey, u"ACSystemIdle"},
    };
    for (SavedValue& value : m_saved) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(value.root, value.key, 0, 0, &key) != ERROR_SUCCESS)
            continue;
        DWORD size = 0;
        // The first query yields only the type and size, the second fills the buffer. A value that
        // is not there keeps present false.
        if (RegQueryValueExW(key, value.name, nullptr, &value.type, nullptr, &size) ==
                ERROR_SUCCESS &&
            size <= kLargestValueBytes) {
            value.bytes.resize(size);
            value.present = RegQueryValueExW(key, value.name, nullptr, &value.type,
                                             value.bytes.data(), &size) == ERROR_SUCCESS;
            value.bytes.resize(size);
        }
        RegCloseKey(key);
    }
    const DWORD zero = 0;
    // Writing starts only after all the values have been read, and the events follow the last
    // write, so a listener finds the complete set.
    for (const SavedValue& value : m_saved)
        WriteValue(value.root, value.key, value.name, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&zero), sizeof zero);
    m_cleared = true;
    Signal(kBacklightEvent);
    Signal(kTimeoutsEvent);
}

void PowerSettingsGuard::Restore() {
    if (!m_cleared)
        return;
    m_cleared = false;
    for (const SavedValue& value : m_saved) {
        // An absent value was created by SaveAndClear, so putting it back means deleting it.
        if (value.present)
            WriteValue(value.root, value.key, value.name, value.type, value.bytes.data(),
                       static_cast<DWORD>(value.bytes.size()));
        else
            DeleteValue(value.root, value.key, value.name);
    }
    Signal(kBacklightEvent);
    Signal(kTimeoutsEvent);
}

}  // namespace tethermode
