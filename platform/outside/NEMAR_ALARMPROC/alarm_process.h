// The alarm process stand-in (\Windows\NEMAR_ALARMPROC.exe): started by the alarm's time
// notification, it tells the shell that the alarm rings and keeps the alarm's cycle going:
// a daily alarm gets the next day's notification, a one-time alarm is switched off and the
// settings window is told. setdesk only ever schedules the next occurrence; rescheduling after
// the alarm rang is this process's job. The ringing itself is the shell's.
#pragma once

#include <windows.h>

namespace nemar::alarmproc {

// What one start does, by its command line: the notification's argument handles a due alarm
// at the clock's time; anything else (the shell's start at boot) does nothing. The exit code.
int RunAlarmProcess(LPCWSTR commandLine);

// A due alarm at `now` (local time): posts WM_ALARM_NOTIFICATION to the shell, then follows
// SYSTEM "Alarm Cycle": 2 registers the next day's notification and rewrites "Alarm FileTime
// Low"/"High"; 1 writes "Alarm Cycle" 0, deletes both FileTime values and posts
// WM_ALARM_CHANGED (5, 1) to the settings window; 0 leaves everything as it is.
void OnAlarmDue(const SYSTEMTIME& now);

}  // namespace nemar::alarmproc
