// SetWindowPos, MoveWindow, ShowWindow, BringWindowToTop and the coordinate calls.
#include "window_geometry.h"

#include "host_windows.h"
#include "input_state.h"
#include "message_dispatch.h"
#include "paint_state.h"
#include "panel_link.h"
#include "window_class.h"
#include "window_publish.h"
#include "window_table.h"

#include "host/protocol.h"

#include <errhandlingapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <algorithm>

namespace nemar::user {
namespace {

// Reorders a window among its siblings (children) or in its band (top-level windows).
void RestackLocked(Window& window, HWND insertAfter) {
    // The children list runs front to back: index 0 is the topmost sibling, which is also the
    // order hit testing uses.
    if (window.IsChild()) {
        auto parent = FindWindowLocked(window.parent);
        if (!parent)
            return;
        auto& order = parent->children;
        // The window is taken out before the search so that the insert position refers to the list
        // without it. Placing C after A in A, B, C gives A, B and then A, C, B.
        std::erase(order, window.hwnd);
        if (insertAfter == HWND_BOTTOM) {
            order.push_back(window.hwnd);
        } else {
            auto after = std::find(order.begin(), order.end(), insertAfter);
            // An insertAfter that is not another child of the same parent counts as the top, so
            // the window goes to the front.
            bool sibling = insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
                           insertAfter != HWND_NOTOPMOST && after != order.end();
            order.insert(sibling ? after + 1 : order.begin(), window.hwnd);
        }
        BumpSurfaceGeneration();
        return;
    }
    ZOrder& order = TopLevelZOrderLocked();
    const std::uint32_t id = HandleNumber(window.hwnd);
    if (insertAfter == HWND_TOPMOST) {
        order.SetTopmost(id, true);
    } else if (insertAfter == HWND_NOTOPMOST) {
        order.SetTopmost(id, false);
    } else if (insertAfter == HWND_BOTTOM) {
        order.Lower(id);  // a topmost window sent to the bottom stops being topmost
    } else if (insertAfter == HWND_TOP) {
        order.Raise(id);
    } else {
        // Going below a window of the other band keeps the window where it is.
        order.PlaceBelow(id, HandleNumber(insertAfter));
    }
    // The style bit is copied back from the order, since Lower and PlaceBelow may decide the band
    // themselves. Setting it from insertAfter could leave the two disagreeing.
    if (order.IsTopmost(id))
        window.exStyle |= WS_EX_TOPMOST;
    else
        window.exStyle &= ~WS_EX_TOPMOST;
    BumpSurfaceGeneration();
}

// How devicehost is told where a top-level window went in the stacking.
std::uint32_t StackCode(UINT flags, HWND insertAfter) {
    // The flag is tested first because insertAfter means nothing when it is set; callers here pass
    // NULL, which equals HWND_TOP and would otherwise read as a raise.
    if (flags & SWP_NOZORDER)
        return host::kStackUnchanged;
    if (insertAfter == HWND_BOTTOM)
        return host::kStackBottom;
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        return host::kStackTop;  // the band travels in the extended style
    return HandleNumber(insertAfter);
}

// What really changed, as opposed to what was asked for. ApplyLocked fills it under the lock and
// ApplyWindowPos acts on it after the lock is released.
struct PosChange {
    bool moved = false;
    bool sized = false;
    bool shown = false;
    bool hidden = false;
    bool topLevel = false;
};

// Runs under WindowLock and sends no messages; queues to be woken are gathered in wake for the
// caller. pos is both input and output, and leaves holding the final rectangle and trimmed flags.
PosChange ApplyLocked(Window& window, WINDOWPOS& pos, QueueList* wake) {
    PosChange change;
    change.topLevel = !window.IsChild();
    const RECT oldRect = window.rect;
    // Visibility is measured before and after the change, so SWP_SHOWWINDOW on a window that is
    // already visible does not count as shown.
    const bool wasVisible = IsVisibleLocked(window);
    RECT newRect = oldRect;
    if (!(pos.flags & SWP_NOMOVE))
        newRect = OffsetRectBy(oldRect, pos.x - oldRect.left, pos.y - oldRect.top);
    // The size is applied from the corner that the move has already set, and negative sizes become
    // 0. From {10,10,110,60}, a move to (30,10) with size 50 by -5 gives {30,10,130,60} and then
    // {30,10,80,10}.
    if (!(pos.flags & SWP_NOSIZE)) {
        newRect.right = newRect.left + std::max(pos.cx, 0);
        newRect.bottom = newRect.top + std::max(pos.cy, 0);
    }
    change.moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    // Widths and heights are compared rather than right and bottom edges, which also change in a
    // plain move.
    change.sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                   (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    window.rect = newRect;
    if (pos.flags & SWP_SHOWWINDOW)
        window.style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW)
        window.style &= ~WS_VISIBLE;
    bool restacked = false;
    if (!(pos.flags & SWP_NOZORDER)) {
        RestackLocked(window, pos.hwndInsertAfter);
        restacked = true;
    }
    const bool isVisible = IsVisibleLocked(window);
    change.shown = isVisible && !wasVisible;
    change.hidden = wasVisible && !isVisible;
    if (!isVisible) {
        window.update.Clear();  // a hidden window paints nothing; showing it invalidates it all
        window.erasePending = false;
    }
    if (change.topLevel && change.sized)
        UpdateSurfaceLocked(window);
    if (change.moved || change.sized || change.shown || change.hidden || restacked)
        BumpSurfaceGeneration();

    // SWP_NOREDRAW holds back only the invalidation below; the rectangle, style and stacking have
    // already changed.
    const bool redraw = !(pos.flags & SWP_NOREDRAW);
    if (window.IsChild()) {
        // Children share their top level's pixels: what the window left must be drawn again by
        // whatever lies beneath, and the window draws itself again where it now is.
        auto parent = FindWindowLocked(window.parent);
        bool changed = change.moved || change.sized || change.shown || change.hidden || restacked;
        if (parent && redraw && changed) {
            // The old place is redrawn only if the window was visible there, the new one only if
            // it is visible now. Hiding thus touches just the parent, showing just the window, and
            // moving a visible child both.
            if (wasVisible)
                InvalidateTreeLocked(*parent, oldRect, true, wake);
            if (isVisible)
                InvalidateWholeTreeLocked(window, true, wake);
        }
    } else if (redraw && isVisible) {
        // A top level keeps its own pixels: only a new size or being shown again needs a paint.
        if (change.shown || change.sized)
            InvalidateWholeTreeLocked(window, true, wake);
    }
    // WM_WINDOWPOSCHANGED tells only what really changed, so its default handling sends WM_MOVE
    // and WM_SIZE only then.
    pos.x = newRect.left;
    pos.y = newRect.top;
    pos.cx = newRect.right - newRect.left;
    pos.cy = newRect.bottom - newRect.top;
    // MoveWindow to the same corner with a new size thus arrives in WM_WINDOWPOSCHANGED with
    // SWP_NOMOVE set, though the caller did not pass it.
    if (!change.moved)
        pos.flags |= SWP_NOMOVE;
    if (!change.sized)
        pos.flags |= SWP_NOSIZE;
    return change;
}

}  // namespace

// The order matters: the window procedure may first alter the request, the change is then made
// under the lock, and wakeups, publishing, messages and activation follow with the lock released.
// Calling it with WindowLock held would send messages under that lock.
BOOL ApplyWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!ReferenceWindowOrFail(hwnd))
        return FALSE;
    // The window procedure gets a pointer to this struct and may edit it, so the change is made
    // from pos and not from the arguments.
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    PosChange change;
    QueueList wake;
    {
        std::lock_guard lock(WindowLock());
        // The window is looked up again because its procedure may have destroyed it while handling
        // WM_WINDOWPOSCHANGING.
        auto window = FindWindowLocked(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        change = ApplyLocked(*window, pos, &wake);
    }
    // Waking waits until the lock is released, so a woken thread does not run straight into it.
    WakeQueues(wake);
    if (change.topLevel)
        PublishWindowState(hwnd, StackCode(pos.flags, pos.hwndInsertAfter));
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Only a real change of visibility moves the activation: a top level that has just appeared
    // may take it, and the active one that has just vanished hands it on. A visible window that is
    // merely moved or restacked is not activated here.
    if (change.topLevel) {
        if (change.shown && !(flags & SWP_NOACTIVATE) &&
            !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
            ActivateTopLevel(hwnd, WA_ACTIVE);
        else if (change.hidden && GetActiveWindow() == hwnd)
            PassActivation(hwnd);
    }
    return TRUE;
}

RECT WorkArea() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace nemar::user

using namespace nemar::user;

namespace {

// Another program's window is moved and shown by its own thread.
BOOL AskOwner(HWND hwnd, UINT internal, WPARAM wParam, LPARAM lParam) {
    // FALSE means either that the message could not be delivered or that the owner answered FALSE.
    // The wait has no time limit, so the caller blocks until the owning thread replies.
    LRESULT result = 0;
    if (!SendToWindow(hwnd, internal, wParam, lParam, SMTO_NORMAL, INFINITE, &result))
        return FALSE;
    return static_cast<BOOL>(result);
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!ReferenceWindow(hwnd)) {
        // A message carries only two parameters, so the whole request is packed into them for the
        // owning thread.
        WPARAM wParam;
        LPARAM lParam;
        PackWindowPos(insertAfter, x, y, cx, cy, flags, &wParam, &lParam);
        return AskOwner(hwnd, kInternalSetWindowPos, wParam, lParam);
    }
    return ApplyWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
}

// The NULL insertAfter equals HWND_TOP, so without SWP_NOZORDER each move would also raise the
// window.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Raises without activating a window that is already visible, since ApplyWindowPos activates only
// one that has just appeared.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// For a window of this process the result is whether it was visible before the call, not whether
// the command succeeded.
BOOL ShowWindow(HWND hwnd, int command) {
    auto window = ReferenceWindow(hwnd);
    if (!window)
        return AskOwner(hwnd, kInternalShowWindow, static_cast<WPARAM>(command), 0);
    // These are sampled before any message goes out, because the commands below change the same
    // fields and window procedures may run in between.
    bool wasVisible;
    bool child;
    RECT restore{};
    bool wasMaximized;
    {
        std::lock_guard lock(WindowLock());
        wasVisible = window->Visible();
        child = window->IsChild();
        wasMaximized = window->maximized;
        restore = window->restoreRect;
    }
    auto hide = [&](bool minimize) {
        {
            std::lock_guard lock(WindowLock());
            // A plain SW_HIDE keeps an earlier minimised mark; only show clears it. The mark is
            // set even when the window is already hidden and no messages follow.
            window->minimized = minimize || window->minimized;
        }
        if (!wasVisible)
            return;
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
        ApplyWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // A null place keeps the present position and size; otherwise the window takes that rectangle.
    auto show = [&](bool activate, const RECT* place) {
        {
            std::lock_guard lock(WindowLock());
            window->minimized = false;
        }
        if (!wasVisible)
            SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // Stacking is left alone unless the window is an activated top level. Only then does the
        // HWND_TOP passed below take effect.
        UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER;
        if (!place)
            flags |= SWP_NOMOVE | SWP_NOSIZE;
        if (!activate || child)
            flags |= SWP_NOACTIVATE;
        else
            flags &= ~SWP_NOZORDER;  // an activated top level comes to the top of its band
        ApplyWindowPos(hwnd, HWND_TOP, place ? place->left : 0, place ? place->top : 0,
                       place ? place->right - place->left : 0,
                       place ? place->bottom - place->top : 0, flags);
        // ApplyWindowPos activates only on the step from hidden to visible, so a window that was
        // visible already has to be activated here.
        if (activate && !child && wasVisible && GetActiveWindow() != hwnd &&
            !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
            ActivateTopLevel(hwnd, WA_ACTIVE);
    };

    switch (command) {
        case SW_HIDE:
            hide(false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            // The device has no minimised state to show: the window hides until SW_SHOW or
            // SetForegroundWindow brings it back.
            hide(true);
            break;
        case SW_MAXIMIZE:
        case SW_SHOWMAXIMIZED: {
            RECT target;
            {
                std::lock_guard lock(WindowLock());
                // The rectangle is saved only on the first maximise. A second SW_MAXIMIZE would
                // otherwise store the maximised rectangle, and SW_RESTORE could no longer bring
                // the old one back.
                if (!window->maximized)
                    window->restoreRect = window->rect;
                window->maximized = true;
                // A maximised child fills its parent's client area in client coordinates: a client
                // rectangle {4,24,404,324} gives {0,0,400,300}. If the parent is not found, the
                // target is empty.
                if (child) {
                    auto parent = FindWindowLocked(window->parent);
                    RECT client = parent ? ClientRectInWindow(*parent) : RECT{};
                    target = {0, 0, client.right - client.left, client.bottom - client.top};
                } else {
                    target = WorkArea();
                }
            }
            show(true, &target);
            break;
        }
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            // restore was copied at the start of the call, so it holds the rectangle saved by the
            // earlier maximise.
            if (wasMaximized) {
                {
                    std::lock_guard lock(WindowLock());
                    window->maximized = false;
                }
                show(true, &restore);
            } else {
                show(true, nullptr);
            }
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            show(false, nullptr);
            break;
        case SW_SHOW:
        case SW_SHOWDEFAULT:
            show(true, nullptr);
            break;
        // An unknown command returns before any message is sent or any state changes.
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    {
        std::lock_guard lock(WindowLock());
        if (auto window = FindWindowLocked(hwnd))
            return IsVisibleLocked(*window);
    }
    // The block above has released the lock by now, so asking devicehost does not hold up other
    // threads' window calls.
    if (!UseHost())
        return FALSE;
    auto info = HostGetWindowInfo(hwnd);
    return info && (info->style & WS_VISIBLE);
}

// Reports the mark that ShowWindow keeps; a minimised window is simply hidden on the device.
BOOL IsIconic(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    return window && window->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    return window && window->maximized;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    // A unique_lock is used so that it can be dropped before the call to devicehost.
    std::unique_lock lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window && rect && UseHost()) {
        // Another program's top-level window: where devicehost last heard it is.
        lock.unlock();
        auto info = HostGetWindowInfo(hwnd);
        // Only a window without a parent is answered from devicehost; one reported with a parent
        // fails like an unknown handle.
        if (info && !info->parent) {
            *rect = info->rect;
            return TRUE;
        }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!window || !rect) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The stored rectangle is shifted so that its corner lands on the screen origin, keeping its
    // size. With {10,20,110,70} and origin (310,220) the shift is (300,200), giving
    // {310,220,410,270}.
    POINT origin = ScreenOriginLocked(*window);
    *rect = OffsetRectBy(window->rect, origin.x - window->rect.left, origin.y - window->rect.top);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window || !rect) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The client rectangle is measured from the window's corner, so its offset is removed: the
    // result starts at (0,0) and right and bottom are the width and height.
    RECT client = ClientRectInWindow(*window);
    *rect = {0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

namespace {

// Screen position of a window's client (0, 0); the screen itself for NULL.
bool ClientOrigin(HWND hwnd, POINT* origin) {
    if (!hwnd) {
        *origin = {0, 0};
        return true;
    }
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // The client corner is the window's screen corner plus the client offset: (100,50) with a
    // client area starting at (4,24) gives (104,74).
    POINT screen = ScreenOriginLocked(*window);
    RECT client = ClientRectInWindow(*window);
    *origin = {screen.x + client.left, screen.y + client.top};
    return true;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    POINT origin;
    // NULL is refused here although ClientOrigin accepts it as the screen. On failure the point is
    // left unchanged.
    if (!point || !hwnd || !ClientOrigin(hwnd, &origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    POINT origin;
    if (!point || !hwnd || !ClientOrigin(hwnd, &origin))
        return FALSE;
    // The inverse of ClientToScreen: with the client origin at (104,74), screen point (110,80)
    // becomes (6,6).
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT fromOrigin;
    POINT toOrigin;
    if (!ClientOrigin(from, &fromOrigin) || !ClientOrigin(to, &toOrigin))
        return 0;
    // Both origins are screen positions, so their difference takes a point from one client area to
    // the other. From (100,50) to (30,70) the shift is (70,-20), and (5,5) becomes (75,-15).
    const int dx = fromOrigin.x - toOrigin.x;
    const int dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(0);  // 0 is also a valid answer when the windows share an origin
    // The horizontal shift is in the low word and the vertical one in the high word, each cut to
    // 16 bits: -20 is stored as 0xFFEC and must be read back as signed.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect)
        return FALSE;
    // The four fields are border widths, not a rectangle. Insets of 4, 24, 4, 4 turn client
    // {0,0,400,300} into window {-4,-24,404,304}.
    RECT insets = NonClientInsets(style, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

namespace {

// Right and bottom are outside, so windows that share an edge never both hold a point. In
// {0,0,10,10}, (9,9) is inside and (10,5) is not; an empty rectangle holds nothing.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A hidden window, or one that does not hold the point, rules out its whole subtree, so a child is
// hit only within its ancestors. Children are tried front to back and the first hit wins.
HWND DeepestVisibleLocked(HWND hwnd, POINT screen) {
    auto window = FindWindowLocked(hwnd);
    if (!window || !window->Visible())
        return nullptr;
    POINT origin = ScreenOriginLocked(*window);
    RECT screenRect = OffsetRectBy(window->rect, origin.x - window->rect.left,
                                   origin.y - window->rect.top);
    if (!Contains(screenRect, screen))
        return nullptr;
    for (HWND child : window->children)
        if (HWND hit = DeepestVisibleLocked(child, screen))
            return hit;
    // No child took the point, so it belongs to this window.
    return hwnd;
}

}  // namespace

// The first hit wins, which relies on the top-level order running front to back.
HWND WindowFromPoint(POINT point) {
    std::lock_guard lock(WindowLock());
    for (HWND top : TopLevelOrderLocked())
        if (HWND hit = DeepestVisibleLocked(top, point))
            return hit;
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(parent);
    if (!window)
        return nullptr;
    // The point is in the parent's client coordinates, as are the children's rectangles, so they
    // compare directly. Only direct children are tried: a point outside the client area gives
    // NULL, and one over no child gives the parent.
    RECT client = ClientRectInWindow(*window);
    if (!Contains({0, 0, client.right - client.left, client.bottom - client.top}, point))
        return nullptr;
    // Hidden and disabled children count too, as on the device.
    for (HWND childHandle : window->children) {
        auto child = FindWindowLocked(childHandle);
        if (child && Contains(child->rect, point))
            return childHandle;
    }
    return parent;
}
