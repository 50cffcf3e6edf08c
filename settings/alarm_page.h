// Page 5, Alarm: the cycle (off, once, every day), the time on a 12-hour clock, what the alarm
// starts (models with the function row), its volume and how long it rings. Every field is
// written to SYSTEM at once; the notification is rescheduled only after the cycle or the time
// changed, when the focus leaves the rows or the program ends (CommitAlarm).
#pragma once

#include "settings_page.h"

namespace setdesk {

class CAlarmPage : public SettingsPage {
public:
    explicit CAlarmPage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return m_rows; }
    void OnPress(WPARAM wParam, LPARAM lParam, int id) override;
    void StepLeftRight(int key) override;
    void StepValue(int key) override;
    void Commit() override { CommitAlarm(); }
    void ResetFieldFocus() override { m_timeField = 0; }
    void Redraw() override { RedrawAll(m_timeField); }
    void RedrawRow(int row, bool invalidate) override;

    void CommitAlarm();
    // The alarm process changed the cycle (WM_ALARM_CHANGED): read again, not rescheduled.
    void OnCycleChanged();
    // Changes a row's value by a step (row 2: the focused time field).
    void Change(int row, int step);

    bool Changed() const { return m_changed; }
    DWORD Value(int row) const;

private:
    void ChangeTime(int field, int step);

    RowShape m_rows[5];
    int m_timeField = 0;
    bool m_changed = false;
    DWORD m_cycle = 0;
    DWORD m_hour12 = 12;
    DWORD m_minute = 30;
    DWORD m_pm = 1;
    DWORD m_function = 0;
    DWORD m_volume = 25;
    DWORD m_duration = 0;
};

}  // namespace setdesk
