// Page 4, Date and time: row 1 edits the date (year, month, day), row 2 the time on a 12-hour
// clock (hour, minute, AM/PM). Edits collect in the page and reach the clock in one
// SetLocalTime when the focus leaves the rows, the menu or quit button is pressed, or the
// program ends (CommitDateTime).
//
//   idle (shows the clock, read at each redraw) --edit--> editing (changed; the shown values
//   are the edited ones) --CommitDateTime--> idle (clock set and read again)
#pragma once

#include "settings_page.h"

namespace setdesk {

class CDateTimePage : public SettingsPage {
public:
    explicit CDateTimePage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return m_rows; }
    void OnPress(WPARAM wParam, LPARAM lParam, int id) override;
    void StepLeftRight(int key) override;
    void StepValue(int key) override;
    void Commit() override { CommitDateTime(); }
    void ResetFieldFocus() override { m_dateField = m_timeField = 0; }
    void Redraw() override;
    void RedrawRow(int row, bool invalidate) override;

    void CommitDateTime();
    // Changes one field by a step: field 0..2 of the date (year, month, day) or of the time
    // (hour, minute, AM/PM).
    void ChangeDate(int field, int step);
    void ChangeTime(int field, int step);

    bool Changed() const { return m_changed; }
    const SYSTEMTIME& Time() const { return m_time; }
    DWORD Hour12() const { return m_hour12; }
    DWORD Minute() const { return m_minute; }
    bool Pm() const { return m_pm; }

private:
    void ReadClock();
    void DrawDate();
    void DrawTime();

    RowShape m_rows[2];
    bool m_changed = false;
    SYSTEMTIME m_time{};
    int m_dateField = 0;
    int m_timeField = 0;
    DWORD m_hour12 = 12;
    DWORD m_minute = 0;
    bool m_pm = false;
};

}  // namespace setdesk
