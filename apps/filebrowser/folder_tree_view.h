// CFolderTreeView: foldernav's left pane. A header with an icon and the selected folder's name,
// and below it the visible rows of the folder tree model, 42 pixels each. A tap selects a
// folder (the host then shows it in the file list), a tap on the selected row expands or
// collapses it, a drag scrolls the rows and a flick runs a decelerating scroll that comes to
// rest on a row boundary. It follows the SD card going in and out. It paints through the
// program's toolkit: a small control table of its own whose rows area is drawn by PaintRows.
//
// Drag states (press, move and release handlers in folder_tree_touch.cpp):
//   0 none --press in the rows area--> 1 pressed (3 when a flick was running; OnPress)
//   1 or 3 --pointer more than 20 px from the press--> 2 dragging (OnMove)
//   any --release--> 0; from 1 a tap (TapRow), from 2 with more than 10 rows a flick
//   (StartFlick), from 3 nothing (OnRelease)
// A flick then steps on timer 1150 (FlickStep) until the table is used up, it reaches an end
// or stops moving; the scroll indicator then stays 2 seconds (timer 1151).
#pragma once

#include "folder_tree.h"

#include "uikit/ui_toolkit.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <string>

namespace foldernav {

inline constexpr int kTreeRowHeight = 42;
inline constexpr int kTreeRowsPerPage = 10;
inline constexpr int kTreeHeaderHeight = 28;
inline constexpr UINT_PTR kFlickTimer = 1150;
inline constexpr UINT_PTR kIndicatorTimer = 1151;
// Posted to the host window (wParam 0, lParam 0) when a tap selects another folder.
inline constexpr UINT WM_FOLDERTREE_SELCHANGE = 2525;

class CFolderTreeView {
public:
    using TickSource = DWORD (*)();

    // Reads the product id and makes the model. The toolkit is the program's one toolkit: it
    // paints the pane's table and gives the click feedback.
    explicit CFolderTreeView(CUIToolkit& toolkit, FolderSource& source = DeviceFolders(),
                             TickSource tick = &GetTickCount);
    ~CFolderTreeView();
    CFolderTreeView(const CFolderTreeView&) = delete;
    CFolderTreeView& operator=(const CFolderTreeView&) = delete;

    // Reads the tree down to the start folder (null: the root alone), the font and the
    // bitmaps, and finds a mounted card. False when the top level cannot be read.
    bool Init(HWND window, const WCHAR* startFolder);
    // Places the pane; refused (0) when h < 29. repaint invalidates the pane. 1 when placed.
    int Layout(int x, int y, int w, int h, bool repaint);
    // The path's node (added when missing, ancestors expanded), scrolled into view and, with
    // select, selected. The header keeps its title.
    void SelectPath(const WCHAR* path, bool select);
    // Reads the selected folder again and expands it.
    void RefreshSelected();
    // Expands the selected folder when it is collapsed, and shows its name in the header.
    void OpenSelected();
    void PageUp();
    void PageDown();
    // WM_PAINT (wParam the host's memory DC, lParam the update RECT*), WM_TIMER,
    // WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_DEVICECHANGE; others are ignored. 0, or
    // -1 for a press outside the pane.
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Draws the rows area (its rectangle `area` in target) from the scroll position: rows,
    // markers, icons, names and the scroll indicator.
    void PaintRows(HDC reference, HDC target, const XYWH& area);

    // The selected folder's path; empty when none is selected.
    std::u16string SelectedPath() const;
    FolderNode* Selected() const { return m_selected; }
    const WCHAR* Title() const { return m_title; }
    double ScrollPos() const { return m_scrollPos; }
    bool Flicking() const { return m_velocity != 0; }
    bool IndicatorOn() const { return m_indicatorOn != 0; }
    const XYWH& PaneRect() const { return m_paneRect; }
    CFolderTree& Model() { return *m_model; }
    UICTRL* Table() { return m_table; }

private:
    // The rows area as a toolkit object, so its paint reaches this pane.
    struct RowsArea : IUIObject {
        explicit RowsArea(CFolderTreeView* owner) : view(owner) {}
        int Paint(HDC reference, HDC target, const RECT*, UICTRL*, const XYWH* abs) override;
        CFolderTreeView* view;
    };

    void BuildTable();
    void LoadFont();
    void LoadBitmaps();
    void DeleteBitmaps();
    void SetTitle(const FolderNode* node);
    XYWH RowsRect() const;
    bool InRows(int x, int y) const;
    void InvalidatePane();
    void InvalidateRows();
    int LastFirstRow() const { return m_model->RowCount() - kTreeRowsPerPage; }
    static int RowOfPosition(double pos);

    // folder_tree_touch.cpp
    LRESULT OnPress(LPARAM lParam);
    void OnMove(WPARAM wParam, LPARAM lParam);
    void OnRelease(WPARAM wParam, LPARAM lParam);
    void TapRow(int y);
    void ToggleSelected();
    void StartFlick();
    double SampleSpeed();
    void FlickStep();
    void StopFlick();
    void OnTimer(UINT_PTR id);
    void ScrollToPage(int first);

    // folder_tree_view.cpp
    void OnDeviceChange(WPARAM event, LPARAM record);
    std::u16string FindCardFolder() const;
    bool InCardSubtree(const FolderNode* node) const;

    CUIToolkit& m_toolkit;
    FolderSource& m_source;
    TickSource m_tick;
    std::unique_ptr<CFolderTree> m_model;
    DWORD m_productId = 0;
    HWND m_window = nullptr;
    XYWH m_paneRect{55, 0, 271, 448};
    FolderNode* m_cardNode = nullptr;
    FolderNode* m_selected = nullptr;

    // Scrolling: pixels from the first row to the top of the rows area; row r starts at
    // r x 42. velocity is the whole distance of the running flick (0: none).
    double m_scrollPos = 0;
    double m_velocity = 0;
    int m_stepIndex = 0;
    int m_dragState = 0;
    BYTE m_indicatorOn = 0;
    int m_lastY = 0;
    struct Sample {
        int y;
        DWORD tick;
    };
    std::deque<Sample> m_samples;  // the recent moves, at most 5

    WCHAR m_title[MAX_PATH] = {};
    const WCHAR* m_titlePointer = m_title;
    LOGFONTW m_logFont{};
    HFONT m_font = nullptr;
    UIBITMAP m_headerBitmap{104, nullptr, nullptr, nullptr};
    UIBITMAP m_markerBitmap{101, nullptr, nullptr, nullptr};
    UIBITMAP m_iconBitmap{102, nullptr, nullptr, nullptr};
    UIBITMAP m_scrollBitmap{119, nullptr, nullptr, nullptr};
    UIIMAGE m_headerIcon{};
    UITEXT m_titleText{};
    RowsArea m_rowsArea{this};
    UICTRL m_table[9]{};
};

}  // namespace foldernav
