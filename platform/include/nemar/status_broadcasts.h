// The shell's status broadcasts that the status strip (NM_TASKBAR) follows as well as the
// programs (common/device/program_messages.h takes them from here, since the outside libraries
// of the platform cannot include common/). The numbers and names are the device's.
#pragma once

#include <winuser.h>

// shell -> every window, broadcast and posted: the hold switch locked (ON) or released (OFF)
// the keys; no parameters.
#define WM_HOLD_ON 6100
#define WM_HOLD_OFF 6101
// shell -> every window, broadcast: wParam 1 WiFi went on, 0 off.
#define WM_WIFI_STATE 6363
// shell -> every window, broadcast and posted (a registered message of this name): wParam the
// volume in the low 16 bits and the mute in bit 16.
inline constexpr WCHAR kChangeSysVolMessage[] = u"WM_CHANGE_SYSVOL";
inline constexpr WPARAM kSysVolMuteBit = 0x10000;

// The broadcast's wParam, as the shell packs it and its listeners unpack it.
inline constexpr WPARAM PackSysVol(unsigned level, bool muted) {
    return (level & 0xFFFF) | (muted ? kSysVolMuteBit : 0);
}
inline constexpr unsigned SysVolLevel(WPARAM wParam) {
    return static_cast<unsigned>(wParam & 0xFFFF);
}
inline constexpr bool SysVolMuted(WPARAM wParam) {
    return (wParam & kSysVolMuteBit) != 0;
}
