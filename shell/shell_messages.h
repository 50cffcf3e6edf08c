// The shell's message numbers: what the programs of the set post and send to the shell window,
// what the shell sends back, the sub-commands of WM_MAIN_COMMAND and the registered messages.
// The numbers are fixed by the programs that use them and travel as plain numbers.
#pragma once

#include <windows.h>

// Messages received by the shell window.
#define WM_FIRMWARE_UPGRADE 1034
#define WM_CHANGE_LANGUAGE 4056
#define WM_MAIN_COMMAND 6028
#define WM_BROADCAST_SYSVOL 6033
#define WM_BATTERY_STATE 6035
#define WM_TO_MENU 6036
#define WM_USB_NOTIFY 6074
#define WM_USB_CONNECTION 6078
#define WM_SET_MUTE 6575
#define WM_AUDIO_OUTPUT 6576
// WM_SHOW_WAIT_WINDOW (6579) comes from "device/shell_link.h".
#define WM_ALARM_NOTIFICATION 6625
#define WM_OPEN_FILE 6634
#define WM_WIFI_CONTROL 6693
#define WM_AUTOOFF_TIMEOUT 6804
#define WM_LCD_AUTOOFF_STATE 6809
#define WM_POWER_AUTOOFF_STATE 6810
#define WM_TVOUT_ONOFF 6910
#define WM_ACTIVATE_INSTANCE 0x9001
#define WM_SYSTEMOFF_SELECT 0x9002

// Messages the shell sends, posts or broadcasts.
#define WM_REQUEST_EXIT 6044
#define WM_HOLD_ON 6100
#define WM_HOLD_OFF 6101
#define WM_WIFI_STATE 6363
#define WM_PLAYER_CONTROL 6624
#define WM_CONTENT_PLAYER_OPEN 6627
#define WM_SYSMSG_SHOW 6629
#define WM_TVOUT_VOLUME_KEY 6911

// WM_COPYDATA dwData of a path handed to a player or viewer.
#define COPYDATA_OPEN_FILE 6634

// WM_MAIN_COMMAND sub-commands (wParam).
#define MAIN_CMD_KEY_STATE 8
#define MAIN_CMD_KEY 9
#define SET_SLEEP_TIMER 4036
#define MAIN_CMD_TOGGLE_VOLUME 6029
#define MAIN_CMD_RUN_CALENDAR 6031
#define MAIN_CMD_HOLD_TIMER 6806
#define MAIN_CMD_APP_START 6914
#define MAIN_CMD_APP_END 6915
#define MAIN_CMD_MENU_FOCUS 6925

// WM_USB_NOTIFY and WM_USB_CONNECTION codes (wParam).
#define USB_ATTACH 6075
#define USB_SERIAL_READY 6075
#define USB_SERIAL_DISCONNECTED 6076
#define USB_VOLUME_REDRAW_ON 6124
#define USB_VOLUME_REDRAW_OFF 6125

// Timers on the shell window.
#define TIMER_HOLD_ID 1111
#define TIMER_SLEEP_RESERVE_ID 6802
#define TIMER_ALARM_DURATION_ID 6808

// The menu command that quits the shell.
inline constexpr WPARAM kMenuCommandQuit = 0xFFFF;

// "MAIN_TO_FLASH" codes: what the menu movie is told.
inline constexpr WPARAM kMenuContentChanged = 1;
inline constexpr WPARAM kMenuDropTouches = 4;
inline constexpr WPARAM kMenuPause = 5;
inline constexpr WPARAM kMenuResume = 6;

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
