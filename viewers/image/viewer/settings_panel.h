// The settings panel: the viewer's picture settings as a 300 x 448 screen at (445, 0), up to
// ten rows (six without the stereoscopic display). A tap selects a row; the selected row shows
// its value between two arrow buttons, which (like the viewer's keys) step the value. Each
// change is written at once (the brightness rows excepted) and reported to the viewer window
// with 2325 (row, value). The values themselves are the viewer's ViewerSettings.
#pragma once

#include "viewer_settings.h"

#include "uikit/ui_records.h"

#include <nemar/gdi_owners.h>
#include <windows.h>

#include <array>
#include <string>

class CUIToolkit;

namespace pictora {

inline constexpr UINT kSettingsArrowMessage = WM_USER + 1;
inline constexpr UINT kSettingsChangedNotice = 2325;

class SettingsPanel {
public:
    SettingsPanel(ViewerSettings& values, CUIToolkit& toolkit, HFONT* font);
    SettingsPanel(const SettingsPanel&) = delete;
    SettingsPanel& operator=(const SettingsPanel&) = delete;

    // Hidden, row 0 selected; loads the texts and the bitmaps and formats the values. False for
    // a null window.
    bool Open(HWND hwnd, HINSTANCE instance);
    void Show();
    void Hide() { m_visible = false; }
    bool Visible() const { return m_visible; }

    bool SelectRow(int row);
    void SelectPrevious();
    void SelectNext();
    void Decrease() { StepSelected(false); }
    void Increase() { StepSelected(true); }
    void ResetDefaults();
    // The stereoscopic rows and the brightness levels as others changed them; texts follow,
    // nothing is written or reported.
    void Set3DState(DWORD bits);
    void SetBrightness(DWORD level, bool isPanel);

    // The language change even while hidden; while shown the paint, the pointer and the arrows
    // (1025); -1 while hidden.
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int Selected() const { return m_selected; }
    int RowCount() const { return m_values.RowCount(); }
    const std::u16string& ValueText(int row) const { return m_valueTexts[row]; }
    const std::u16string& Label(int row) const { return m_labels[row]; }
    UICTRL* Table() { return m_table; }

private:
    struct Row;
    bool LoadLabels();
    void FormatValue(int row);
    void FormatAll();
    void StepSelected(bool up);
    void PlaceSelection();
    LRESULT OnTap(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void Invalidate(const RECT& rect);

    ViewerSettings& m_values;
    CUIToolkit& m_toolkit;
    HFONT* m_font;
    HWND m_hwnd = nullptr;
    bool m_visible = false;
    int m_selected = 0;
    std::u16string m_title;
    std::array<std::u16string, kSettingRows> m_labels;
    std::array<std::u16string, kSettingRows> m_valueTexts;
    std::u16string m_on, m_off, m_half1, m_half2, m_seconds, m_minutes;

    nemar::UniqueBitmap m_iconBitmap, m_leftBitmap, m_rightBitmap;
    UIBITMAP m_icon{}, m_left{}, m_right{};
    UIIMAGE m_iconImage{}, m_leftFaces[2]{}, m_rightFaces[2]{};
    UICMD m_leftCommand{}, m_rightCommand{};
    UIBUTTON m_leftButton{}, m_rightButton{};
    UILINE m_horizontal{}, m_vertical{};
    UITEXT m_titleText{};
    std::array<UITEXT, kSettingRows> m_labelTexts{};
    std::array<UITEXT, kSettingRows> m_valueLabels{};
    static constexpr int kFixedRecords = 13;
    static constexpr int kRecordsPerRow = 4;
    UICTRL m_table[kFixedRecords + kRecordsPerRow * kSettingRows + 1]{};
};

}  // namespace pictora
