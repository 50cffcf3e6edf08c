// The shell's own message numbers: what the shell's threads, pop-ups and handlers post and send
// to its own windows, the codes they carry and the shell window's timers. What other programs
// send to the shell, or the shell to them, is in "device/program_messages.h", included here.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

// Messages the shell sends its own window.
#define WM_BROADCAST_SYSVOL 6033
#define WM_BATTERY_STATE 6035
#define WM_USB_CONNECTION 6078
#define WM_SET_MUTE 6575
#define WM_AUDIO_OUTPUT 6576
// Has the number of COPYDATA_OPEN_FILE, so any program can post it (see open_file.h).
#define WM_OPEN_FILE COPYDATA_OPEN_FILE

// Sent to the shell's system-message window.
#define WM_SYSMSG_SHOW 6629

// WM_USB_CONNECTION codes (wParam).
#define USB_SERIAL_READY 6075
#define USB_SERIAL_DISCONNECTED 6076

// Timers on the shell window.
#define TIMER_HOLD_ID 1111
#define TIMER_SLEEP_RESERVE_ID 6802
#define TIMER_ALARM_DURATION_ID 6808

// The registered messages of the shell, the same numbers in every process.
struct ShellRegisteredMessages {
    UINT flashToMain;
    UINT mainToFlash;
    UINT changeSysVol;
    UINT requestBatteryInfo;
    UINT changeGuideSound;
    UINT changeBrightness;
    UINT changeButtonEffect;
};

// Registered on first use and kept for the life of the process.
const ShellRegisteredMessages& ShellMessages();
