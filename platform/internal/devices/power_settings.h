// The power settings of the device's registry, read where they are used: the activity timer's
// time-outs, the backlight's time-outs, and how GwesPowerOffSystem turns the device off. A
// missing value, or one of another type than REG_DWORD, reads as the default given here.
#pragma once

#include <windef.h>

#include <cstdint>

namespace nemar::devices {

// HKLM "System\CurrentControlSet\Control\Power\TimeOuts", in seconds (0: never).
struct PowerTimeouts {
    DWORD battUserIdleS = 0;
    DWORD acUserIdleS = 0;
};
PowerTimeouts ReadPowerTimeouts();

// HKCU "ControlPanel\Backlight": whether the backlight goes off by itself, on battery and on
// external power, and after how many seconds.
struct BacklightSettings {
    bool useBattery = false;
    bool useExternal = false;
    DWORD batteryTimeoutS = 0;
    DWORD acTimeoutS = 0;
};
BacklightSettings ReadBacklightSettings();

// HKLM "Drivers\Builtin\Pio" "OffType": 1 powers off, 2 suspends; any other value, or none,
// powers off.
enum class OffType : DWORD { PowerOff = 1, Suspend = 2 };
OffType ReadOffType();

}  // namespace nemar::devices
