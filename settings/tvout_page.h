// Page 2, TV output (not on the model without TV output): the analog standard, brightness,
// contrast and NTSC picture size on models with the analog output, and the HDMI resolution on
// models with HDMI. Brightness and contrast go to the TV-out driver at once; the others are
// only stored, for the programs that switch the output on.
#pragma once

#include "settings_page.h"

namespace setdesk {

class CTVOutPage : public SettingsPage {
public:
    explicit CTVOutPage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return m_rows; }
    void OnPress(WPARAM wParam, LPARAM lParam, int id) override;
    void OnRelease(WPARAM wParam, LPARAM lParam, int id) override;
    void StepLeftRight(int key) override;
    void StepValue(int key) override;
    void Redraw() override { RedrawAll(0); }
    void RedrawRow(int row, bool invalidate) override;

    DWORD Value(int row) const { return row >= 1 && row <= 5 ? m_values[row] : 0; }

private:
    void Change(int row, int key);
    void ChooseStandard(DWORD standard);

    RowShape m_rows[5];
    DWORD m_values[6] = {};  // rows 1..5: standard, brightness, contrast, NTSC size, HDMI
};

}  // namespace setdesk
