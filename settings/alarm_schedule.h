// The alarm's scheduling: one time notification that starts the alarm process at the next
// alarm time, and the time's record in SYSTEM "Alarm FileTime Low"/"High". setdesk schedules
// the next occurrence only; the alarm process reschedules a daily alarm after it rang. Reads
// the SYSTEM values itself (never the in-memory record) and writes nothing else.
#pragma once

#include <windows.h>

namespace setdesk {

// Cycle 0 clears the alarm; otherwise schedules the alarm time today, or tomorrow when it has
// passed (now at or past its minute), by the device's local clock.
void ScheduleAlarm();
// The same against a given local time (the clock the tests choose).
void ScheduleAlarmAt(const SYSTEMTIME& now);

// Moves t by the span; months and years roll over and the day of the week is recomputed.
void SpanTime(SYSTEMTIME& t, int days, int hours, int minutes, int seconds);

// Clears every alarm notification, then registers one for t and records t. True when the
// notification was registered (then the FileTime values are written).
bool SetAlarmNoti(const SYSTEMTIME& t);
// Deletes the FileTime values and every notification that starts the alarm process with the
// alarm argument, also ones another program registered.
void DeleteAlarmNoti();

void SetAlarmTimeRegVal(const SYSTEMTIME& t);
void ClearAlarmTimeRegVal();

}  // namespace setdesk
