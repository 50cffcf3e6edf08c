// The alarm's road through the device: setdesk registers a time notification that starts the
// alarm process with its argument; the alarm process tells the shell that the alarm rings and
// the settings window when it has changed the alarm's cycle. The outside alarm process of the
// platform and the programs share these names and numbers (common/device/program_messages.h
// takes them from here, since the platform's stand-ins cannot include common/). The numbers
// and names are the device's.
#pragma once

#include <winuser.h>

// The alarm process and the arguments it is started with: by the notification when the alarm
// falls due, and by the shell at start.
inline constexpr WCHAR kAlarmProcessPath[] = u"\\Windows\\NEMAR_ALARMPROC.exe";
inline constexpr WCHAR kAlarmNotifyArguments[] = u"CMD_NEMAR_ALARM_NOTI";
inline constexpr WCHAR kAlarmNormalRunArguments[] = u"CMD_NEMAR_NORMAL_RUN";

// The two windows the alarm process tells: the shell (hubcore) and the settings window
// (setdesk), found by class.
inline constexpr WCHAR kShellWindowClass[] = u"E3C34CF2-FAFC-4769-A619-02D3C3B6C053";
inline constexpr WCHAR kSettingsWindowClass[] = u"5836AA0E-D0CD-408a-A533-DE950EF901F8";

// the alarm process -> shell: the alarm rings; no parameters.
#define WM_ALARM_NOTIFICATION 6625
// the alarm process -> settings window, posted: the alarm's cycle was changed in the registry;
// wParam kAlarmChangedWhat, lParam kAlarmChangedCycle. Other parameters mean nothing.
#define WM_ALARM_CHANGED 6626
inline constexpr WPARAM kAlarmChangedWhat = 5;
inline constexpr LPARAM kAlarmChangedCycle = 1;
