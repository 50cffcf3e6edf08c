// leafread's tabs and full screen: where the text pane goes, which right panel and column
// show, which list is active, and "Current Tab".
#include "viewer_window.h"

#include "viewer_settings.h"

#include "device/registry_helpers.h"

#include <nm_taskbar.h>

namespace leafread {
namespace {

// Switches between the tabs and full screen by moving the text pane, setting visible flags in the
// main control table and selecting a list. SwitchTab indexes kTabs by the tab's number, while
// CurrentTab searches it by mode bit. Full screen is one more bit on top of the tab's mode, so the
// way back is SwitchTab(CurrentTab()).
struct TabSpec {
    Tab tab;
    DWORD mode;
    int list;      // SelectList's list
    int listFlag;  // and its flag
    bool listShown;
};
// Rows must stand in the numeric order of Tab, because SwitchTab uses the tab as the index.
constexpr TabSpec kTabs[kTabCount] = {
    {Tab::kDocuments, kModeDocuments, 0, 0, false},
    {Tab::kFiles, kModeFiles, 0, 0, true},
    {Tab::kBookmark, kModeBookmark, 1, 0, true},
    {Tab::kSettings, kModeSettings, 0, 1, false},
};

// The text, list and option area between the columns.
constexpr RECT kMiddle{55, 0, 745, 448};

}  // namespace

Tab CTextViewerWnd::CurrentTab() const {
    // Testing a bit instead of comparing the whole mode keeps this right in full screen, where
    // kModeFullScreen is set as well.
    for (const TabSpec& spec : kTabs)
        if (m_mode & spec.mode)
            return spec.tab;
    return Tab::kFiles;
}

void CTextViewerWnd::ShowColumns(bool shown) {
    for (int row : {kRowLeftColumn, kRowRightColumn, kRowStrip})
        m_table[row].visible = shown ? 1 : 0;
}

void CTextViewerWnd::ShowRightPanel(Tab tab) {
    m_table[kRowList].visible = tab == Tab::kFiles || tab == Tab::kBookmark;
    m_table[kRowOptions].visible = tab == Tab::kSettings;
    m_table[kRowOptionTexts].visible = tab == Tab::kSettings;
}

void CTextViewerWnd::SwitchTab(Tab tab) {
    const TabSpec& spec = kTabs[static_cast<int>(tab)];
    // Read now, since m_mode is overwritten further down.
    bool fromFullScreen = (m_mode & kModeFullScreen) != 0;
    const ViewerLayout& layout = LayoutOf(spec.mode);
    Pane().SetViewPosition(layout.pane.x, layout.pane.y, layout.pane.w, layout.pane.h, false);
    if (fromFullScreen) {
        ShowColumns(true);
        TaskBarShow();
        InvalidateRect(m_window, nullptr, FALSE);
    } else {
        InvalidateRect(m_window, &kMiddle, FALSE);
    }
    ShowRightPanel(tab);
    m_tabBar.Highlight(tab);
    // Fetched after Highlight, so that the row points at the column of the tab just chosen.
    m_table[kRowRightColumn].data = m_tabBar.RightColumn();
    if (m_list) {
        m_list->SelectList(spec.list, spec.listFlag);
        if (spec.listShown)
            m_list->Show();
        else
            m_list->Hide();
    }
    // A plain assignment, which also clears the full-screen bit.
    m_mode = spec.mode;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kCurrentTabValue,
                        static_cast<DWORD>(tab));
}

void CTextViewerWnd::EnterFullScreen() {
    const ViewerLayout& layout = LayoutOf(kModeFullScreen);
    Pane().SetViewPosition(layout.pane.x, layout.pane.y, layout.pane.w, layout.pane.h, true);
    InvalidateRect(m_window, nullptr, FALSE);
    ShowColumns(false);
    m_table[kRowList].visible = 0;
    m_table[kRowOptions].visible = 0;
    m_table[kRowOptionTexts].visible = 0;
    TaskBarHide();
    if (m_list) {
        m_list->SelectList(0, 0);
        m_list->Hide();
    }
    // Adds the bit and keeps the tab's own, which CurrentTab needs on the way back. "Current Tab"
    // is not written here.
    m_mode |= kModeFullScreen;
}

}  // namespace leafread
