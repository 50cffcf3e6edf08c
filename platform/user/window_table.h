// The windows of this process: each window's state, the table from HWND to window, and the order
// of the process's top-level windows. One lock (WindowLock) guards every window's mutable state;
// it is never held while a window procedure runs or while a message queue's lock is taken, so
// procedures may call any window function and queues may ask about windows.
#pragma once

#include "rect_region.h"
#include "scroll_bar_state.h"

#include "user/z_order.h"

#include <winuser.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nemar::user {

struct WindowClass;
class MessageQueue;
class SurfaceBuffer;

enum class WindowLife {
    Creating,    // in the table, WM_CREATE not answered yet
    Alive,
    Destroying,  // DestroyWindow under way: messages still reach it, nothing new starts
};

struct Window {
    // Fixed at creation.
    HWND hwnd = nullptr;
    std::shared_ptr<WindowClass> cls;
    std::shared_ptr<MessageQueue> queue;  // the creating thread's queue
    DWORD threadId = 0;
    HINSTANCE instance = nullptr;

    // Under WindowLock().
    WindowLife life = WindowLife::Creating;
    bool published = false;      // devicehost knows the window (its number came from there)
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;       // child windows only
    HWND owner = nullptr;        // top-level windows only
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect{};                 // window rectangle in the parent's client coordinates (screen
                                 // coordinates for a top-level window)
    std::u16string text;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;             // a child's control id
    std::vector<BYTE> extra;     // cbWndExtra bytes
    bool minimized = false;
    bool maximized = false;
    RECT restoreRect{};          // where SW_RESTORE puts a maximised window back

    // Painting. The update region and the paint clip are in client coordinates.
    RectRegion update;
    bool erasePending = false;
    bool painting = false;       // between BeginPaint and EndPaint
    RectRegion paintClip;

    // Window scroll bars, indexed by SB_HORZ and SB_VERT.
    ScrollBarState scrollBars[2];

    // Top-level windows: the pixels (null while 0x0).
    std::shared_ptr<SurfaceBuffer> surface;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
};

std::mutex& WindowLock();

// Lookups; null when hwnd is not a live window of this process. The Locked forms need
// WindowLock() held.
std::shared_ptr<Window> FindWindowLocked(HWND hwnd);
std::shared_ptr<Window> ReferenceWindow(HWND hwnd);
// As ReferenceWindow, but sets ERROR_INVALID_WINDOW_HANDLE when there is none.
std::shared_ptr<Window> ReferenceWindowOrFail(HWND hwnd);

// Adds a new window (its hwnd already allocated) and links it to its parent's children (on top)
// or to the process's top-level windows (on top of its band). Needs WindowLock().
void InsertWindowLocked(const std::shared_ptr<Window>& window);
// Unlinks and drops a window. Needs WindowLock().
void RemoveWindowLocked(const std::shared_ptr<Window>& window);

// The process's top-level windows, topmost first (WS_EX_TOPMOST ones before the others).
std::vector<HWND> TopLevelOrderLocked();
ZOrder& TopLevelZOrderLocked();
// Moves a top-level window to the top of its band.
void RaiseTopLevelLocked(HWND hwnd);

// Relations, with WindowLock() held.
HWND TopLevelOfLocked(HWND hwnd);             // the window itself for a top-level window
bool IsDescendantLocked(HWND ancestor, HWND hwnd);
bool IsVisibleLocked(const Window& window);  // visible with all its ancestors
std::vector<HWND> DescendantsLocked(HWND hwnd);  // children, grandchildren..., parents first

// Every live window of one thread, parents before their children.
std::vector<HWND> WindowsOfThread(DWORD threadId);
// The top-level windows of this process, topmost first (a copy taken under the lock).
std::vector<HWND> TopLevelWindows();

// Geometry, with WindowLock() held. The non-client insets follow the border styles and the
// scroll bars (WS_VSCROLL on the right, WS_HSCROLL at the bottom).
RECT NonClientInsets(DWORD style, DWORD exStyle);
RECT ClientRectInWindow(const Window& window);   // client area in window coordinates
POINT ScreenOriginLocked(const Window& window);  // window's top-left in screen coordinates
POINT SurfaceOriginLocked(const Window& window); // window's top-left on its top level's surface

inline std::uint32_t HandleNumber(HWND hwnd) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd));
}
inline HWND HandleFromNumber(std::uint32_t number) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
}

// Window numbers: even, so SetForegroundWindow(hwnd | 1) can carry a flag in the low bit.
HWND AllocateWindowHandle();

// Changes whenever a window's geometry, visibility, stacking, surface or paint clip changes.
void BumpSurfaceGeneration();

}  // namespace nemar::user
