// Page 1, Display: panel brightness (and 3D brightness), contrast and colour trim as bars, the
// touch calibration button, and the theme and menu-language rows. Brightness is only broadcast
// (the shell applies and stores it); contrast and colour are stored, then sent to the
// backlight driver.
#pragma once

#include "settings_page.h"
#include "theme_list.h"

namespace setdesk {

class CDisplayPage : public SettingsPage {
public:
    explicit CDisplayPage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return m_rows; }
    void OnPress(WPARAM wParam, LPARAM lParam, int id) override;
    void OnRelease(WPARAM wParam, LPARAM lParam, int id) override;
    void StepLeftRight(int key) override;
    void StepValue(int key) override;
    bool IsTwoChoiceRow(int row) const override { return row == kLanguageRow; }
    void Redraw() override;
    void RedrawRow(int row, bool invalidate) override;

    // Another program broadcast a brightness (kind 0 panel, 1 3D): shown, not broadcast again.
    void OnBrightnessChanged(DWORD level, DWORD kind);
    // The theme row's steps (113 or 1570 back, 114 or 1571 on) and the language toggle.
    void StepTheme(int key);
    void ToggleLanguage();

    const ThemeList& Themes() const { return m_themes; }
    DWORD Level(int row) const;

    static constexpr int kThemeRow = 8;
    static constexpr int kLanguageRow = 9;

private:
    // Applies a key to one of the bar rows 1..6: increase or decrease within its range.
    void ChangeLevel(int row, int step);
    void DrawThemeRow(bool invalidate, bool flush);
    void DrawLanguageRow(bool invalidate);

    RowShape m_rows[9];
    bool m_busy = false;
    DWORD m_levels[7] = {};  // rows 1..6: brightness, 3D, contrast, red, green, blue
    ThemeList m_themes;
};

}  // namespace setdesk
