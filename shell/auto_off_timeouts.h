// The user's auto-off settings turned into the system's backlight and power-manager time-outs,
// and the user-activity signal that restarts both idle timers.
#pragma once

#include <windows.h>

// Backlight: type 1 battery, 2 adapter, 3 both, 4 only the on/off flags. held switches the
// backlight auto-off off whatever the settings say.
void ApplyLCDTimeouts(int type, bool held);
// Power: type 5 battery, 6 adapter, 7 both, 8 only the user-idle values. held switches the
// power auto-off off.
void ApplyPowerTimeouts(int type, bool held);
void SignalUserActivity();

// Seconds of a stored setting index. An index past the table's end (the settings program
// stores 0..5 and 0..7) counts as the table's last entry.
DWORD BacklightTimeoutSeconds(DWORD index);
DWORD PowerTimeoutSeconds(DWORD index);
