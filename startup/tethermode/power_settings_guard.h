// The power settings the USB screen changes while a host is attached: the backlight stays on
// on battery ("UseBattery" 0) and the system never idles ("BattSystemIdle", "ACSystemIdle" 0).
// It keeps each value exactly as it was (type and bytes, or its absence) and puts it back at
// the end, then tells the power manager and the backlight service to read them again.
#pragma once

#include <windows.h>

#include <vector>

namespace tethermode {

inline constexpr WCHAR kBacklightKey[] = u"ControlPanel\\Backlight";
inline constexpr WCHAR kTimeoutsKey[] = u"System\\CurrentControlSet\\Control\\Power\\TimeOuts";

class PowerSettingsGuard {
public:
    // Remembers the three values, writes 0 to each and signals the two services.
    void SaveAndClear();
    // Writes back what was remembered (deleting values that were absent) and signals again.
    // Nothing happens before SaveAndClear or a second time.
    void Restore();

private:
    struct SavedValue {
        HKEY root;
        const WCHAR* key;
        const WCHAR* name;
        bool present = false;
        DWORD type = 0;
        std::vector<BYTE> bytes;
    };

    std::vector<SavedValue> m_saved;
    bool m_cleared = false;
};

}  // namespace tethermode
