// The effect panel object NM_DISPSONAFX.dll hands out: two views, the preset list (a tap picks
// a preset; a tap on the current one opens the edit view) and the edit view of the current
// preset (five band gains and five effect levels; the user presets change, the built-in ones
// are shown only). It keeps the presets in the file the host names and tells the host of every
// change by a posted message. Drawing is in panel_painter.cpp.
#pragma once

#include "panel_texts.h"
#include "preset_store.h"

#include <nemar/sonafx_panel.h>

#include <string>

namespace sonafx_panel {

enum class View { List = 0, Edit = 1 };

// The edit view's rows: five band gains, then clarity, bass, widening, restore and reverb.
inline constexpr int kEditRows = 10;
inline constexpr int kBandRows = 5;

class PanelObject final : public NMSonafxPanel {
public:
    int Reserved0() override { return 0; }
    int Create(HWND host, int x, int y, const WCHAR* parameterFile) override;
    void Show() override;
    void Hide() override;
    int Reserved4() override { return 0; }
    int Reserved5() override { return 0; }
    void SetView(int view, int page) override;
    int GetPreset(SonafxPreset* preset) override;
    void Up() override { MoveRow(-1); }
    void Down() override { MoveRow(+1); }
    void ResetPreset() override;
    void ShowList() override { ChangeView(View::List); }
    void Increase() override { ChangeValue(+1); }
    void Decrease() override { ChangeValue(-1); }
    void OnListItem(void*) override {}
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void ReloadTexts() override { m_texts.Reload(); }

    // For the painter and the tests.
    View CurrentView() const { return m_view; }
    int Row() const { return m_row; }
    bool Shown() const { return m_shown; }
    const PresetStore& Store() const { return m_store; }
    POINT Origin() const { return m_origin; }
    const PanelTexts& Texts() const { return m_texts; }
    // A row's value in the edit view, and its limits.
    int EditValue(int row) const;
    static int EditMin(int row) { return row < kBandRows ? -12 : 0; }
    static int EditMax(int row) { return row < kBandRows ? 12 : 15; }
    // The list or edit row at a point of the host window, or -1.
    int RowAt(POINT point) const;

private:
    void Paint(HDC dc, const RECT* update) const;
    void Tap(POINT point);
    void Pick(int number);
    void MoveRow(int step);
    void ChangeView(View view);
    void ChangeValue(int step);
    void SetEditValue(int row, int value);
    void Save();
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    void Invalidate();

    HWND m_host = nullptr;
    POINT m_origin{};
    std::u16string m_file;
    PresetStore m_store;
    PanelTexts m_texts;
    View m_view = View::List;
    int m_row = 0;  // the list's highlighted preset, or the edit view's chosen row
    bool m_shown = false;
};

}  // namespace sonafx_panel
