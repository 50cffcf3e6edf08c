// Page 6, System: what the shell opens at start, what the volume keys do under the hold
// switch (models with it) and WiFi (models with it), which the shell switches.
#pragma once

#include "settings_page.h"

namespace setdesk {

class CSystemPage : public SettingsPage {
public:
    // Reads the WiFi power state on models with WiFi.
    explicit CSystemPage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return m_rows; }
    void OnPress(WPARAM wParam, LPARAM lParam, int id) override;
    void OnRelease(WPARAM wParam, LPARAM lParam, int id) override;
    void StepLeftRight(int key) override;
    void Redraw() override { RedrawAll(0); }
    void RedrawRow(int row, bool invalidate) override;

    // The shell's WM_WIFI_STATE broadcast.
    void OnWifiState(DWORD on);

    DWORD StartProgram() const { return m_startProgram; }
    DWORD Hold() const { return m_hold; }
    DWORD Wifi() const { return m_wifi; }

    static constexpr int kWifiRow = 3;

private:
    void ChooseStartProgram(DWORD value);
    void StepHold(int step);
    void ChooseWifi(DWORD on);

    RowShape m_rows[3];
    DWORD m_startProgram = 0;
    DWORD m_hold = 1;
    DWORD m_wifi = 0;
};

}  // namespace setdesk
