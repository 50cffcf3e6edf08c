// The Date and time page (see datetime_page.h).
#include "datetime_page.h"

#include "settings_ids.h"

#include "device/key_repeat.h"

#include <nm_taskbar.h>

#include <algorithm>

namespace setdesk {

namespace {

// Shows the system clock and edits it in two rows, date and time. ReadClock splits the local time
// into m_time and the 12-hour members; ChangeDate and ChangeTime alter these copies and set
// m_changed. While that flag is set, RedrawRow normally keeps the edited values on screen instead
// of reading the clock. CommitDateTime joins the parts again, sets the clock in one call, clears
// the flag and reads back what the system accepted.
constexpr int kDateRow = 1, kTimeRow = 2;
constexpr int kDateLabel = 56, kTimeLabel = 57;
constexpr int kYearFormat = 140, kMonthFormat = 141, kDayFormat = 142;
constexpr int kHourFormat = 143, kMinuteFormat = 144;
constexpr int kAmText = 148, kPmText = 149;
constexpr int kFirstYear = 2000, kLastYear = 3000;

constexpr KeyStep kValueKeys[] = {
    {kFieldIncreaseKey, 1}, {kIncreaseKey, 1}, {kFieldDecreaseKey, -1}, {kDecreaseKey, -1}};

// An arrow of a field row: its field and step, or nothing.
bool ArrowOf(int row, int id, int& field, int& step) {
    // On no match field and step keep their values, so OnPress can try the date row and then the
    // time row with the same variables.
    for (int f = 0; f < 3; ++f) {
        if (id == FieldArrowDown(row, f) || id == FieldArrowUp(row, f)) {
            field = f;
            step = id == FieldArrowUp(row, f) ? 1 : -1;
            return true;
        }
    }
    return false;
}

}  // namespace

CDateTimePage::CDateTimePage(SettingsContext& ctx)
    : SettingsPage(ctx), m_rows{{kDateRow, RowKind::Fields, 3}, {kTimeRow, RowKind::Fields, 3}} {
    // Fills the members before the first draw or edit can use them.
    ReadClock();
}

void CDateTimePage::ReadClock() {
    GetLocalTime(&m_time);
    const WORD hour = m_time.wHour;
    m_pm = hour >= 12;
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 15 becomes 3 PM.
    m_hour12 = hour % 12 == 0 ? 12 : hour % 12;
    m_minute = m_time.wMinute;
}

// Works on int copies so that a step below the range does not wrap a WORD, then stores all three
// parts together.
void CDateTimePage::ChangeDate(int field, int step) {
    int year = m_time.wYear;
    int month = m_time.wMonth;
    int day = m_time.wDay;
    if (field == 0) {
        // The year stops at its limits, while month and day wrap: December up gives January of the
        // same year.
        year = std::clamp(year + step, kFirstYear, kLastYear);
    } else if (field == 1) {
        month = static_cast<int>(StepWrap(static_cast<DWORD>(month), step, 1, 12));
    } else {
        // The upper limit depends on the month and year, so 30 April up gives 1 April.
        day = static_cast<int>(
            StepWrap(static_cast<DWORD>(day), step, 1, static_cast<DWORD>(DaysInMonth(year, month))));
    }
    // A year or month change keeps the day inside the new month: the clock refuses 31 February
    // and the edit would be lost without a word.
    day = std::min(day, DaysInMonth(year, month));
    // The day of the week is not updated here; SetLocalTime ignores it and the next ReadClock
    // fills it in.
    m_time.wYear = static_cast<WORD>(year);
    m_time.wMonth = static_cast<WORD>(month);
    m_time.wDay = static_cast<WORD>(day);
    m_changed = true;
}

// Fields do not carry into each other: 59 up gives 0 in the same hour, and 11 AM up gives 12 AM.
// Edits stay in the 12-hour members until the commit.
void CDateTimePage::ChangeTime(int field, int step) {
    if (field == 0)
        m_hour12 = StepWrap(m_hour12, step, 1, 12);
    else if (field == 1)
        m_minute = StepWrap(m_minute, step, 0, 59);
    else
        m_pm = !m_pm;
    m_changed = true;
}

void CDateTimePage::CommitDateTime() {
    if (!m_changed)
        return;
    // The reverse of ReadClock: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    const DWORD hour = m_pm ? (m_hour12 == 12 ? 12 : m_hour12 + 12) : (m_hour12 == 12 ? 0 : m_hour12);
    m_time.wHour = static_cast<WORD>(hour);
    m_time.wMinute = static_cast<WORD>(m_minute);
    // A refused time shows the clock unchanged after the read below.
    SetLocalTime(&m_time);
    // With the flag cleared, later redraws follow the running clock again.
    m_changed = false;
    ReadClock();
    // A null window would make InvalidateRect repaint every window on the desktop, hence the test.
    if (m_ctx.Window())
        InvalidateRect(m_ctx.Window(), nullptr, FALSE);
    TaskBarLoadSkinImageFromRegistry();  // the task bar redraws its clock
}

void CDateTimePage::OnPress(WPARAM wParam, LPARAM lParam, int id) {
    m_pressed = id;
    int field = 0;
    int step = 0;
    if (id == RowControl(kDateRow) || id == RowControl(kTimeRow)) {
        TapRow(wParam, lParam, id);
    } else if (ArrowOf(kDateRow, id, field, step)) {
        StartTouchRepeat(m_ctx.Window(), wParam, lParam);
        // The change comes before the redraw because it sets m_changed; without the flag RedrawRow
        // would read the clock over the edit.
        ChangeDate(field, step);
        RedrawRow(kDateRow, false);
    } else if (ArrowOf(kTimeRow, id, field, step)) {
        StartTouchRepeat(m_ctx.Window(), wParam, lParam);
        ChangeTime(field, step);
        RedrawRow(kTimeRow, false);
    } else if (id >= FieldTapArea(kDateRow, 0) && id <= FieldTapArea(kDateRow, 2)) {
        // Consecutive ids make the difference the field number, 0 for the year to 2 for the day.
        m_dateField = id - FieldTapArea(kDateRow, 0);
        AfterTap();
    } else if (id >= FieldTapArea(kTimeRow, 0) && id <= FieldTapArea(kTimeRow, 2)) {
        m_timeField = id - FieldTapArea(kTimeRow, 0);
        AfterTap();
    }
}

// Left and right choose the field and leave its value alone; the choice wraps, so right from field
// 2 goes to 0. Each row remembers its own field.
void CDateTimePage::StepLeftRight(int key) {
    const int step = key == kRightKey ? 1 : key == kLeftKey ? -1 : 0;
    if (step == 0)
        return;
    if (m_ctx.focusedRow == kDateRow)
        m_dateField = static_cast<int>(StepWrap(static_cast<DWORD>(m_dateField), step, 0, 2));
    else if (m_ctx.focusedRow == kTimeRow)
        m_timeField = static_cast<int>(StepWrap(static_cast<DWORD>(m_timeField), step, 0, 2));
    Redraw();
}

void CDateTimePage::StepValue(int key) {
    const int step = StepOf(kValueKeys, key);
    if (step == 0)
        return;
    if (m_ctx.focusedRow == kDateRow)
        ChangeDate(m_dateField, step);
    else if (m_ctx.focusedRow == kTimeRow)
        ChangeTime(m_timeField, step);
}

void CDateTimePage::Redraw() {
    // With the focus on neither row, the date's field is passed.
    RedrawAll(m_ctx.focusedRow == kTimeRow ? m_timeField : m_dateField);
}

void CDateTimePage::RedrawRow(int row, bool invalidate) {
    if (row != kDateRow && row != kTimeRow)
        return;
    // Idle, or the focus in the left menu: show the running clock.
    const bool readClock = !m_changed || (m_ctx.Page() == kPageDateTime && m_ctx.focusedRow == 0);
    if (readClock)
        ReadClock();
    // ReadClock replaces date and time together, so both rows are drawn after it even when one was
    // asked for; otherwise the other could show yesterday's date just after midnight.
    if (row == kDateRow || readClock)
        DrawDate();
    if (row == kTimeRow || readClock)
        DrawTime();
    if (invalidate) {
        InvalidateRow(m_ctx, row);
        // The other row's text may have changed as well, so it is repainted too.
        if (readClock)
            InvalidateRow(m_ctx, row == kDateRow ? kTimeRow : kDateRow);
    }
}

void CDateTimePage::DrawDate() {
    SetText(m_ctx, RowLabel(kDateRow), m_ctx.Text(kDateLabel));
    SetText(m_ctx, ValueText(kDateRow, 0), m_ctx.Format(kYearFormat, m_time.wYear));
    SetText(m_ctx, ValueText(kDateRow, 1), m_ctx.Format(kMonthFormat, m_time.wMonth));
    SetText(m_ctx, ValueText(kDateRow, 2), m_ctx.Format(kDayFormat, m_time.wDay));
}

// Draws from the 12-hour members, not m_time, whose hour and minute do not follow an edit until
// CommitDateTime.
void CDateTimePage::DrawTime() {
    SetText(m_ctx, RowLabel(kTimeRow), m_ctx.Text(kTimeLabel));
    SetText(m_ctx, ValueText(kTimeRow, 0), m_ctx.Format(kHourFormat, static_cast<int>(m_hour12)));
    SetText(m_ctx, ValueText(kTimeRow, 1), m_ctx.Format(kMinuteFormat, static_cast<int>(m_minute)));
    SetText(m_ctx, ValueText(kTimeRow, 2), m_ctx.Text(m_pm ? kPmText : kAmText));
}

}  // namespace setdesk
