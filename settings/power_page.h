// Page 7, Power: the sleep timer, the LCD and power auto-off times on battery and on the
// adapter, and the power-off type. Each change is written at once and, but the power-off
// type, sent to the shell, which owns the timers (in ms for sleep, in s for auto-off).
#pragma once

#include "settings_page.h"

namespace setdesk {

class CPowerPage : public SettingsPage {
public:
    explicit CPowerPage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return m_rows; }
    void OnPress(WPARAM wParam, LPARAM lParam, int id) override;
    void OnRelease(WPARAM wParam, LPARAM lParam, int id) override;
    void StepLeftRight(int key) override;
    bool IsTwoChoiceRow(int row) const override { return row == kOffTypeRow; }
    void Redraw() override { RedrawAll(0); }
    void RedrawRow(int row, bool invalidate) override;

    // The shell reset SYSTEM "Sleep" (its sleep timer powered the device off).
    void OnSleepChanged();

    DWORD Index(int row) const { return row >= 1 && row <= 6 ? m_values[row] : 0; }

    static constexpr int kOffTypeRow = 6;

private:
    void StepList(int row, int step);
    void ChooseOffType(DWORD type);

    RowShape m_rows[6];
    DWORD m_values[7] = {};  // rows 1..5 the table indexes, row 6 the power-off type
};

}  // namespace setdesk
