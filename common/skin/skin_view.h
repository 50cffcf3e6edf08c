// The program's handle on its skinned window: the window, the current page and whether the
// controls of every page (-1) show, with the operations that change a control and repaint it.
// The base view loads nothing; the skin manager derives from it and adds the script and the
// control store. One view per program, reached through CSkinView::Current().
#pragma once

#include "skin/skin_store.h"

#include <windows.h>

#include <array>
#include <string_view>

namespace skin {

// Posted to the skinned window after the first paint has read the rest of the script; the
// program clears the store's reload flag and the dispatcher's touch lock there and repaints.
inline constexpr UINT WM_SKIN_REDRAW = 11023;
// Dispatched inside the paint, after the controls are composed off screen: the page's handler
// draws its own additions into the memory DC (extras: HDC* paint DC, HDC* memory DC,
// const RECT* update rectangle).
inline constexpr UINT SKIN_AFTER_PAINT = 6024;

class CSkinView {
public:
    CSkinView();  // becomes the process-wide view
    virtual ~CSkinView();
    CSkinView(const CSkinView&) = delete;
    CSkinView& operator=(const CSkinView&) = delete;

    static CSkinView* Current();

    // Loading; the base view loads nothing and answers TRUE.
    virtual BOOL LoadAll() { return TRUE; }
    virtual BOOL LoadFirstPage() { return TRUE; }
    virtual BOOL ContinueLoading() { return TRUE; }
    // Control operations; the base view does nothing. None repaints.
    virtual void RemoveControl(int id) {}
    virtual void ShowControl(int id) {}
    virtual void ShowHideControl(int id, bool show, bool touchable) {}
    virtual void MoveControl(int targetId, int sourceId) {}
    virtual void SetControlPos(int id, int left, int top, int width, int height) {}
    virtual void ShowPage() {}
    virtual void SetControlColor(int id, COLORREF colour, SkinList list) {}
    virtual void SetSpriteCell(int id, bool column, bool row) {}

    HWND Window() const { return m_window; }
    void SetWindow(HWND window) { m_window = window; }
    int CurrentPage() const { return m_currentPage; }
    void SetCurrentPage(int page) { m_currentPage = page; }
    bool ShowCommon() const { return m_showCommon; }
    void SetShowCommon(bool show) { m_showCommon = show; }

    // WM_PAINT: composes the visible controls off screen, lets the page draw its additions,
    // copies once to the window, then finishes a deferred load.
    void Paint(HWND window, WPARAM wParam, LPARAM lParam);
    // Draws every visible overlay ("O") control that is not of page -1.
    void DrawOverlayControls(HDC referenceDc, HDC targetDc);
    // Press or release feedback of one control, straight to the window.
    void OnPressRelease(HWND window, int id, bool released);
    // Draws every pressed button in its normal look and marks it up again.
    void ReleaseAllPressed(HDC dc);
    void ReleaseAllPressed(HWND window);

    // Copies the text into the visible control; when found and invalidate is set, invalidates
    // its rectangle without erasing.
    void SetControlText(int id, std::u16string_view text, bool invalidate);
    bool GetControlRect(int id, RECT* rect) const;
    void SetControlRect(int id, const RECT& rect);
    // Lays out a progress bar of fill rectangles: background, fill up to position / total,
    // an A mark or A-B range (mode 1 or 2) from start to end, and the thumb centred on the
    // fill's end. Nothing when total is 0 or the background is absent.
    void SetBarRatio(int backgroundId, int fillId, int markId, int rangeId, int thumbId,
                     int position, int total, int start, int end, int mode, bool invalidate);

    // The audio player's build (skin_view_theme.cpp). The thirteen theme colours of HKLM
    // "NEMAR\CONFIG\FONT" ("Left_Top_Title" .. "Etc"), missing ones written with their
    // defaults; ThemeColor(i) is the i-th in that order.
    void LoadThemeColors();
    COLORREF ThemeColor(size_t index) const {
        return index < m_themeColors.size() ? m_themeColors[index] : 0;
    }
    static constexpr size_t kThemeColorCount = 13;
    // A text copied into the first control with the id in the all list, so it survives page
    // rebuilds; or only into the visible list. No invalidation; true when found.
    bool SetControlTextAll(int id, std::u16string_view text);
    bool SetControlTextOnly(int id, std::u16string_view text);

private:
    HWND m_window = nullptr;
    int m_currentPage = -1;
    bool m_showCommon = true;
    std::array<COLORREF, kThemeColorCount> m_themeColors{};
};

// For programs without a manager: construct a base view as the current view, and delete the
// current view.
CSkinView* CreateSkinView();
void DestroySkinView();

}  // namespace skin
