// COptionMenu: the Settings tab's panel (x 445 to 745) of seven settings. Each change goes to
// the text pane at once and into NEMAR\CONFIG\Text Viewer; the brightness is broadcast for the
// shell to apply. It also owns the colour tables' choice (SetColorTable). The panel's controls
// are one table (window coordinates) the main table holds as a group; its texts are painted
// after it by PaintTexts.
#pragma once

#include "option_items.h"
#include "skin_bitmaps.h"
#include "text_pane.h"

#include "uikit/ui_records.h"

#include <windows.h>

#include <vector>

namespace leafread {

class COptionMenu {
public:
    COptionMenu(TextPane& pane, SkinBitmaps& bitmaps);
    COptionMenu(const COptionMenu&) = delete;
    COptionMenu& operator=(const COptionMenu&) = delete;

    // Builds the items from the registry and applies the stored colour table.
    void Create(HWND window, DWORD productId);
    // The items again (the language changed); the selection stays.
    void Rebuild();

    // WM_TV_OPTION_CMD.
    void OnCommand(WPARAM code, LPARAM lParam);
    // The shell's brightness broadcast: the item shows the level (1..10), without a repaint.
    void OnBrightnessChanged(WPARAM level);

    void Previous();
    void Next();
    void Increase();
    void Decrease();
    void Select(int index);
    // A table outside 0..11 is table 0.
    void SetColorTable(int index);

    // Up and Down move by lines rather than pages ("Auto Scroll Type" other than 0).
    bool LineMode() const { return m_lineMode; }
    int Selected() const { return m_selected; }
    int ColourTable() const { return m_colourTable; }
    const std::vector<OptionItem>& Items() const { return m_items; }

    UICTRL* Table() { return m_table; }
    void PaintTexts(HDC target, const RECT* update, HFONT font);

private:
    void Apply(OptionItem& item);
    void Relayout();
    void InvalidateValue(int index);
    void BuildTable(SkinBitmaps& bitmaps);
    void PlaceSelection();

    TextPane& m_pane;
    HWND m_window = nullptr;
    DWORD m_productId = 0;
    std::vector<OptionItem> m_items;
    int m_selected = 0;
    int m_colourTable = 0;
    bool m_lineMode = true;

    // The panel's controls (option_menu_panel.cpp).
    UIIMAGE m_headerIcon{}, m_bullet{}, m_bar{}, m_box{}, m_narrowBox{};
    UIIMAGE m_arrows[4]{};  // decrease normal, pressed; increase normal, pressed
    UIIMAGE m_frame{};
    UICMD m_arrowCommands[2]{};
    UIBUTTON m_arrowButtons[2]{};
    UIHOTSPOT m_rowHotspots[kOptionCount]{};
    UIHOTSPOT m_sampleHotspots[12]{};
    UICTRL m_chooser[26]{};
    UICTRL m_table[31]{};
};

}  // namespace leafread
