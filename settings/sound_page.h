// Page 3, Sound: the click sound of the on-screen buttons (off or one of four) and, on models
// with the analog outputs, the S/PDIF output.
#pragma once

#include "settings_page.h"

namespace setdesk {

class CSoundPage : public SettingsPage {
public:
    // Also sets the task bar's click sound.
    explicit CSoundPage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return m_rows; }
    void OnPress(WPARAM wParam, LPARAM lParam, int id) override;
    void OnRelease(WPARAM wParam, LPARAM lParam, int id) override;
    void StepLeftRight(int key) override;
    void Redraw() override { RedrawAll(0); }
    void RedrawRow(int row, bool invalidate) override;

    DWORD ButtonSound() const { return m_buttonSound; }
    DWORD Spdif() const { return m_spdif; }

private:
    void StepButtonSound(int step);
    void ChooseSpdif(DWORD on);

    RowShape m_rows[2];
    DWORD m_buttonSound = 1;
    DWORD m_spdif = 0;
};

}  // namespace setdesk
