// The Alarm page (see alarm_page.h).
#include "alarm_page.h"

#include "alarm_schedule.h"
#include "settings_ids.h"

#include "device/key_repeat.h"
#include "device/registry_helpers.h"

namespace setdesk {

namespace {

// Edits the alarm settings row by row and hands them to the scheduler. Taps and keys end in Change
// or ChangeTime, which update the page's member, the shared settings record and the registry
// together, while RedrawRow turns the members into texts and the volume bar. Cycle and time edits
// also set m_changed, and CommitAlarm later reschedules once for the whole batch. The registry
// write has to come before that commit, because the scheduler reads the registry and not this
// page.
constexpr int kCycleRow = 1, kTimeRow = 2, kFunctionRow = 3, kVolumeRow = 4, kDurationRow = 5;
constexpr int kCycleTexts[] = {136, 150, 151};
constexpr int kFunctionTexts[] = {347, 348, 349};
// Indexed by row number; rows start at 1, so entry 0 is a filler.
constexpr int kLabels[] = {0, 59, 60, 346, 62, 350};
constexpr int kHourFormat = 143, kMinuteFormat = 144, kAmText = 148, kPmText = 149;
constexpr int kDurationOffText = 351;
constexpr DWORD kMaxVolume = 40;

constexpr KeyStep kLeftRightKeys[] = {{kLeftKey, -1}, {kRightKey, 1}};
constexpr KeyStep kValueKeys[] = {
    {kFieldIncreaseKey, 1}, {kIncreaseKey, 1}, {kFieldDecreaseKey, -1}, {kDecreaseKey, -1}};

// Writes under the same key that ScheduleAlarmAt reads, so the value names here and there must
// stay identical.
void Write(const WCHAR* name, DWORD value) {
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, name, value);
}

}  // namespace

CAlarmPage::CAlarmPage(SettingsContext& ctx)
    : SettingsPage(ctx),
      m_rows{{kCycleRow, RowKind::List},
             {kTimeRow, RowKind::Fields, 3},
             {kFunctionRow, RowKind::List},
             {kVolumeRow, RowKind::Bar},
             {kDurationRow, RowKind::List}},
      m_cycle(ctx.record.alarmCycle),
      m_hour12(ctx.record.alarmHour),
      m_minute(ctx.record.alarmMinute),
      m_pm(ctx.record.alarmAmPm),
      m_function(ctx.record.alarmFunction),
      m_volume(ctx.record.alarmVolume),
      m_duration(ctx.record.alarmDuration) {}

// The time row has three values and no single one to return, so it gives 0 like an unknown row.
DWORD CAlarmPage::Value(int row) const {
    switch (row) {
    case kCycleRow:
        return m_cycle;
    case kFunctionRow:
        return m_function;
    case kVolumeRow:
        return m_volume;
    case kDurationRow:
        return m_duration;
    default:
        return 0;
    }
}

void CAlarmPage::Change(int row, int step) {
    SettingsRecord& record = m_ctx.record;
    switch (row) {
    case kCycleRow:
        // A cycle change sets m_changed because it decides whether a notification exists at all;
        // function, volume and duration leave the flag alone, as the trigger carries none of them.
        m_cycle = record.alarmCycle = StepWrap(m_cycle, step, 0, 2);
        m_changed = true;
        Write(u"Alarm Cycle", m_cycle);
        break;
    case kTimeRow:
        ChangeTime(m_timeField, step);
        break;
    case kFunctionRow: {
        if (!m_ctx.Has(kCapAlarmFunction))
            return;
        // Steps through 0..2 and wraps, so 2 up gives 0. The registry is written when the value
        // really moved.
        const DWORD function = StepWrap(m_function, step, 0, 2);
        if (function != m_function) {
            m_function = record.alarmFunction = function;
            Write(u"Alarm Function", function);
        }
        break;
    }
    case kVolumeRow:
        // Wraps at both ends, as on the device (40 up gives 0).
        m_volume = record.alarmVolume = StepWrap(m_volume, step, 0, kMaxVolume);
        Write(u"Alarm Volume", m_volume);
        break;
    case kDurationRow: {
        const DWORD duration = StepWrap(m_duration, step, 0, 6);
        if (duration != m_duration) {
            m_duration = record.alarmDuration = duration;
            Write(u"Alarm Duration", duration);
        }
        break;
    }
    default:
        break;
    }
}

// Each field wraps by itself without a carry: minute 59 up gives 0 and leaves the hour, and hour
// 12 up gives 1 without touching AM/PM.
void CAlarmPage::ChangeTime(int field, int step) {
    SettingsRecord& record = m_ctx.record;
    if (field == 0) {
        m_hour12 = record.alarmHour = StepWrap(m_hour12, step, 1, 12);
        Write(u"Alarm Hour", m_hour12);
    } else if (field == 1) {
        m_minute = record.alarmMinute = StepWrap(m_minute, step, 0, 59);
        Write(u"Alarm Minute", m_minute);
    } else {
        // Two states, so either direction flips the value and step is not looked at.
        m_pm = record.alarmAmPm = m_pm ? 0 : 1;
        Write(u"Alarm AMPM", m_pm);
    }
    m_changed = true;
}

void CAlarmPage::CommitAlarm() {
    if (!m_changed)
        return;
    // Clearing the flag afterwards makes a second commit without new edits do nothing.
    ScheduleAlarm();
    m_changed = false;
}

// Takes over a cycle already stored in the registry. m_changed stays as it was, so this adds no
// rescheduling, while a pending time edit is still committed.
void CAlarmPage::OnCycleChanged() {
    DWORD cycle = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", &cycle, 0);
    m_cycle = m_ctx.record.alarmCycle = cycle;
    if (m_ctx.Page() == kPageAlarm)
        RedrawRow(kCycleRow, true);
}

void CAlarmPage::OnPress(WPARAM wParam, LPARAM lParam, int id) {
    m_pressed = id;
    if (id >= kFirstRow && id < kFirstRow + 5) {
        TapRow(wParam, lParam, id);
        return;
    }
    // The three tap areas have consecutive ids, so the distance from the first is the field number
    // 0..2.
    if (id >= FieldTapArea(kTimeRow, 0) && id <= FieldTapArea(kTimeRow, 2)) {
        m_timeField = id - FieldTapArea(kTimeRow, 0);
        AfterTap();
        return;
    }
    for (const RowShape& shape : m_rows) {
        for (int f = 0; f < shape.fields; ++f) {
            if (id != FieldArrowDown(shape.row, f) && id != FieldArrowUp(shape.row, f))
                continue;
            StartTouchRepeat(m_ctx.Window(), wParam, lParam);
            const int step = id == FieldArrowUp(shape.row, f) ? 1 : -1;
            // The time row changes the field whose arrow was pressed, f, not the focused
            // m_timeField that Change would use.
            if (shape.row == kTimeRow)
                ChangeTime(f, step);
            else
                Change(shape.row, step);
            RedrawRow(shape.row, true);
            return;
        }
    }
}

// On the time row the keys move between the fields, from 2 right back to 0; on the list rows they
// change the value. The volume row ignores them.
void CAlarmPage::StepLeftRight(int key) {
    const int step = StepOf(kLeftRightKeys, key);
    if (step == 0)
        return;
    const int row = m_ctx.focusedRow;
    if (row == kTimeRow) {
        m_timeField = static_cast<int>(StepWrap(static_cast<DWORD>(m_timeField), step, 0, 2));
        Redraw();
    } else if (row == kCycleRow || row == kFunctionRow || row == kDurationRow) {
        Change(row, step);
    }
}

// The counterpart of StepLeftRight: these keys change the focused time field or the volume, and
// the list rows ignore them.
void CAlarmPage::StepValue(int key) {
    const int step = StepOf(kValueKeys, key);
    const int row = m_ctx.focusedRow;
    if (step != 0 && (row == kTimeRow || row == kVolumeRow))
        Change(row, step);
}

void CAlarmPage::RedrawRow(int row, bool invalidate) {
    if (row < kCycleRow || row > kDurationRow)
        return;
    SetText(m_ctx, RowLabel(row), m_ctx.Text(kLabels[row]));
    switch (row) {
    case kCycleRow:
        // The remainder keeps the index inside the three texts, since OnCycleChanged accepts
        // whatever number the registry holds.
        SetText(m_ctx, ValueText(row), m_ctx.Text(kCycleTexts[m_cycle % 3]));
        break;
    case kTimeRow:
        SetText(m_ctx, ValueText(row, 0), m_ctx.Format(kHourFormat, static_cast<int>(m_hour12)));
        SetText(m_ctx, ValueText(row, 1), m_ctx.Format(kMinuteFormat, static_cast<int>(m_minute)));
        SetText(m_ctx, ValueText(row, 2), m_ctx.Text(m_pm ? kPmText : kAmText));
        break;
    case kFunctionRow:
        SetText(m_ctx, ValueText(row), m_ctx.Text(kFunctionTexts[m_function % 3]));
        break;
    case kVolumeRow:
        SetText(m_ctx, ValueText(row), FormatNumber(static_cast<int>(m_volume)));
        // The bar gets the raw volume against the maximum, for example 25 of 40.
        SetBarRatio(m_ctx.kit, FocusedBackground(row), BarFill(row), static_cast<int>(m_volume),
                    static_cast<int>(kMaxVolume));
        break;
    case kDurationRow:
        // Duration 0 has its own text; the other values pick their minutes from a table of seven,
        // again with a remainder as the guard.
        SetText(m_ctx, ValueText(row),
                m_duration == 0
                    ? m_ctx.Text(kDurationOffText)
                    : m_ctx.Format(kMinuteFormat,
                                   static_cast<int>(kAlarmDurationMinutes[m_duration % 7])));
        break;
    }
    if (invalidate)
        InvalidateRow(m_ctx, row);
}

}  // namespace setdesk
