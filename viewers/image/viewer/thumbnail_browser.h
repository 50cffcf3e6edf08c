// The thumbnail browser: the picture list at the right of the screen (x 445 to 744) as a grid of
// three columns of 87 x 57 thumbnails under a header bar. It mirrors the list library's current
// folder as its own entries, makes their thumbnails on a worker thread, paints the grid, moves
// the selection with the viewer's arrow keys and scrolls by drag and flick.
//
// The entries and the thumbnail thread are here and in thumbnail_thread.cpp; the grid's paint in
// thumbnail_grid_paint.cpp; touch and flicks in thumbnail_touch.cpp; the key moves and flick
// arithmetic (plain numbers) in thumbnail_motion.h.
//
// Threads: the GUI thread owns the entry array. The thumbnail thread only reads entries and
// writes their thumbnail fields; it is stopped (flag, then joined) before the array changes. A
// thumbnail is published whole: size first, then the bitmap with release order, so the paint
// either sees no bitmap or a complete one.
#pragma once

#include "thumbnail_motion.h"

#include "uikit/ui_records.h"

#include <nemar/list_provider.h>
#include <windows.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CUIToolkit;

namespace pictora {

class CPhotoImage;
struct ThumbnailIcons;

// Timers of the browser (the viewer's window forwards 1300..1399).
inline constexpr UINT_PTR kBrowserFlickTimer = 1302;
inline constexpr UINT_PTR kBrowserScrollBarTimer = 1303;
inline constexpr UINT_PTR kBrowserThreadTimer = 1304;
inline constexpr UINT_PTR kBrowserRepaintTimer = 1305;

// Notices to the viewer window.
inline constexpr UINT kBrowserSelectionNotice = 2126;
inline constexpr UINT kBrowserOpenNotice = 2125;

struct BrowserEntry {
    BrowserEntry() = default;
    ~BrowserEntry();
    BrowserEntry(const BrowserEntry&) = delete;
    BrowserEntry& operator=(const BrowserEntry&) = delete;

    bool IsFolder() const { return (flags & nemar::list::kItemFolder) != 0; }
    bool IsPicture() const { return (flags & (nemar::list::kKindPicture << 16)) != 0; }

    BYTE inContainer = 0;
    DWORD flags = 0;
    // 0 before a try, -1 when the thumbnail could not be made, else the bitmap's size.
    std::atomic<int> thumbW{0};
    std::atomic<int> thumbH{0};
    std::atomic<HBITMAP> thumb{nullptr};  // published last
    std::u16string name;
    std::u16string path;
    std::u16string sourcePath;
};

class ThumbnailBrowser {
public:
    ThumbnailBrowser(CUIToolkit& toolkit, HFONT* font);
    ~ThumbnailBrowser();
    ThumbnailBrowser(const ThumbnailBrowser&) = delete;
    ThumbnailBrowser& operator=(const ThumbnailBrowser&) = delete;

    // Stores the window, the list and its index and builds the first list; false for a null
    // window or list or an index of -1.
    bool Init(HWND hwnd, NMListProvider* list, int listIndex, DWORD productId, HINSTANCE instance);
    void Show();
    void Hide();
    void Destroy();
    // Rebuilds the entries from the list's current folder; mode 1 also starts the thread 50 ms
    // later. False (nothing changed) when the list is empty or has no folder.
    bool Refresh(int mode);

    // -1 while hidden; the paint, timers and pointer messages otherwise.
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    bool MoveUp();
    bool MoveDown();
    bool MoveLeft();
    bool MoveRight();

    // Touch (thumbnail_touch.cpp): 0 handled, -1 not the browser's; a move inside the tap
    // tolerance gives 1.
    int OnTouchDown(HWND hwnd, WPARAM wParam, LPARAM lParam);
    int OnTouchMove(HWND hwnd, WPARAM wParam, LPARAM lParam);
    int OnTouchUp(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void StopFlick();
    void OnFlickTimer();

    // What the viewer and tests read.
    bool Active() const { return m_active; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    const BrowserEntry& Entry(int index) const { return *m_entries[index]; }
    int Selected() const { return m_selected; }
    double Scroll() const { return m_scroll; }
    double Velocity() const { return m_velocity; }
    const std::u16string& HeaderText() const { return m_headerText; }
    bool ThreadRunning() const { return m_thread && !m_threadDone; }
    bool ScrollBarShown() const { return m_scrollBarShown; }
    // Waits for the thumbnail thread to end; true when it did within `ms`.
    bool WaitForThread(DWORD ms);
    // The tick source of the flick samples; tests replace it.
    void SetTickSource(DWORD (*ticks)()) { m_ticks = ticks; }

    // The grid's owner-draw paint into `target` at the grid's rectangle.
    void PaintGrid(HDC reference, HDC target, const XYWH& grid);

private:
    void StartThread();
    void StopThread();
    static DWORD WINAPI ThreadMain(LPVOID self);
    void MakeThumbnails();
    bool MakeOne(BrowserEntry& entry, CPhotoImage& image, HDC window, HDC memory);
    void ClearEntries();
    void OnTimer(UINT_PTR id);
    bool ApplyMove(GridKey key);
    int FirstShown() const;
    int MaxRow() const;
    void InvalidateGrid();
    void ClampScroll(double& scroll) const;
    void BuildTable();
    bool TapAt(int x, int y);
    void EndDrag();

    CUIToolkit& m_toolkit;
    HFONT* m_font;
    bool m_active = false;
    HWND m_hwnd = nullptr;
    NMListProvider* m_list = nullptr;
    int m_listIndex = -1;
    DWORD m_productId = 0;
    std::vector<std::unique_ptr<BrowserEntry>> m_entries;
    int m_selected = -1;
    double m_scroll = 0;
    std::u16string m_savedFolder;
    std::u16string m_headerText;
    HANDLE m_thread = nullptr;
    std::atomic<bool> m_keepRunning{false};
    std::atomic<bool> m_threadDone{true};
    bool m_scrollBarShown = false;
    // Touch and flick.
    int m_touchState = 0;
    int m_lastY = 0;
    std::deque<DWORD> m_sampleTicks;
    std::deque<int> m_sampleYs;
    double m_velocity = 0;
    int m_step = 0;
    DWORD (*m_ticks)() = GetTickCount;
    std::unique_ptr<ThumbnailIcons> m_icons;
    UITEXT m_headerLabel{};
    UIIMAGE m_folderImage{};
    UILINE m_headerLine{};
    UICTRL m_table[9]{};
};

}  // namespace pictora
