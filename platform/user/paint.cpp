// Invalidation and painting: InvalidateRect, ValidateRect, UpdateWindow, RedrawWindow,
// BeginPaint and EndPaint.
#include "paint_state.h"
#include "scroll_bars.h"

#include "gdi_link.h"

#include "user/window_surface.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <algorithm>

// Keeps a region of pending drawing in each window and carries it from invalidation to the
// finished paint. The invalidating calls add clipped rectangles under WindowLock() and collect the
// owners' queues, which are woken once the lock is free. A woken owner finds its window through
// FindWindowNeedingPaint, or UpdateWindow sends WM_PAINT at once. BeginPaint then moves the
// pending region into the window's paint clip, and EndPaint drops that clip and flushes the
// damage. Messages are sent with the lock released, because the window procedures they run call
// back into these functions.
NEMAR_TRACE_CHANNEL(user);

namespace nemar::user {
namespace {

// An update region that grows past this many rectangles becomes its bounding box: repainting a
// little more is harmless, and lists stay short.
constexpr std::size_t kMaxUpdateRects = 32;

// The client area moved to its own origin: a client rectangle of {1, 1, 99, 79} inside the window
// gives {0, 0, 98, 78}. Update regions are kept in these coordinates.
RECT ClientBounds(const Window& window) {
    RECT client = ClientRectInWindow(window);
    return {0, 0, client.right - client.left, client.bottom - client.top};
}

}  // namespace

// Clips the rectangle to the client area first, so a hidden window or an area wholly outside
// changes nothing and collects no queue.
void InvalidateLocked(Window& window, const RECT* clientRect, bool erase, QueueList* wake) {
    if (!IsVisibleLocked(window))
        return;
    RECT bounds = ClientBounds(window);
    RECT area = clientRect ? IntersectRects(*clientRect, bounds) : bounds;
    if (RectEmpty(area))
        return;
    window.update.Add(area);
    window.update.Simplify(kMaxUpdateRects);
    // An erase request sticks: a later invalidation without erase does not cancel it.
    window.erasePending = window.erasePending || erase;
    // One entry for each window touched, so a queue can appear several times; WakeQueues sorts
    // that out.
    wake->push_back(window.queue);
}

void InvalidateTreeLocked(Window& window, const RECT& clientArea, bool erase, QueueList* wake) {
    InvalidateLocked(window, &clientArea, erase, wake);
    for (HWND childHandle : window.children) {
        auto child = FindWindowLocked(childHandle);
        if (!child || !child->Visible())
            continue;
        // A child's rect is in its parent's client coordinates, the same as clientArea, so the two
        // intersect directly.
        RECT overlap = IntersectRects(clientArea, child->rect);
        if (RectEmpty(overlap))
            continue;
        RECT childClient = ClientRectInWindow(*child);
        // Moves the overlap to the child's client origin. With the child at {10, 20, 110, 120}, a
        // client offset of 1 and an area of {0, 0, 50, 50}, the overlap {10, 20, 50, 50} becomes
        // {-1, -1, 39, 29}; InvalidateLocked clips off the negative part, which is border.
        RECT inChild = OffsetRectBy(overlap, -(child->rect.left + childClient.left),
                                    -(child->rect.top + childClient.top));
        InvalidateTreeLocked(*child, inChild, erase, wake);
    }
}

void InvalidateWholeTreeLocked(Window& window, bool erase, QueueList* wake) {
    InvalidateLocked(window, nullptr, erase, wake);
    for (HWND childHandle : window.children)
        if (auto child = FindWindowLocked(childHandle))
            InvalidateWholeTreeLocked(*child, erase, wake);
}

// An entry is woken only where it first occurs: in A, B, A the third is found again at index 0 and
// skipped.
void WakeQueues(const QueueList& queues) {
    for (std::size_t i = 0; i < queues.size(); ++i) {
        // Each queue once, however many of its windows were touched.
        if (std::find(queues.begin(), queues.begin() + static_cast<long>(i), queues[i]) ==
            queues.begin() + static_cast<long>(i))
            queues[i]->Wake();
    }
}

// Leaves the update region as it is, so the same window is found again until BeginPaint or a
// validation empties it. The lock is taken anew for each window, so a handle that has gone since
// the list was made is looked up again and passed over. Only the filter's windows are tested here;
// the caller checks the message range.
HWND FindWindowNeedingPaint(DWORD threadId, const MessageFilter& filter) {
    for (HWND hwnd : WindowsOfThread(threadId)) {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (window && !window->update.Empty() && IsVisibleLocked(*window) &&
            filter.AcceptsWindow(hwnd))
            return hwnd;
    }
    return nullptr;
}

namespace {

// Every window of the process, for the calls that take NULL as "all windows".
std::vector<HWND> AllWindows() {
    // A snapshot: the lock is released on return, and the callers' loops take it again for each
    // window.
    std::lock_guard lock(WindowLock());
    std::vector<HWND> result;
    for (HWND top : TopLevelOrderLocked()) {
        result.push_back(top);
        auto below = DescendantsLocked(top);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

BOOL Invalidate(HWND hwnd, const RECT* rect, bool erase, bool allChildren) {
    QueueList wake;
    {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // The tree walk needs a real rectangle, so a null one becomes the whole client area here;
        // InvalidateLocked accepts null itself.
        if (allChildren)
            InvalidateTreeLocked(*window, rect ? *rect : ClientBounds(*window), erase, &wake);
        else
            InvalidateLocked(*window, rect, erase, &wake);
    }
    WakeQueues(wake);
    return TRUE;
}

// Collects no queues, since taking area away gives an owner nothing new to do.
BOOL Validate(HWND hwnd, const RECT* rect) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect)
        window->update.Subtract(*rect);
    else
        window->update.Clear();
    // A pending erase lasts while any part is still to be painted and is dropped with the last of
    // it.
    if (window->update.Empty())
        window->erasePending = false;
    return TRUE;
}

bool NeedsPaint(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    return window && !window->update.Empty() && IsVisibleLocked(*window);
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND each : AllWindows())
            Invalidate(each, nullptr, erase != FALSE, false);
        return TRUE;
    }
    return Invalidate(hwnd, rect, erase != FALSE, false);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    if (!hwnd) {
        for (HWND each : AllWindows())
            Validate(each, nullptr);
        return TRUE;
    }
    return Validate(hwnd, rect);
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    std::vector<RECT> rects;
    if (!RegionRects(region, &rects)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Each rectangle is a separate invalidation with its own lock and wake; the first failure ends
    // the loop.
    for (const RECT& r : rects)
        if (!Invalidate(hwnd, &r, erase != FALSE, false))
            return FALSE;
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    if (!region)
        return ValidateRect(hwnd, nullptr);
    std::vector<RECT> rects;
    if (!RegionRects(region, &rects)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    for (const RECT& r : rects)
        if (!Validate(hwnd, &r))
            return FALSE;
    return TRUE;
}

// Reports one bounding box and leaves the region pending: {0, 0, 10, 10} and {50, 50, 60, 60} give
// {0, 0, 60, 60}. FALSE without an error set means that nothing waits.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT bounds = window->update.Bounds();
    if (rect)
        *rect = bounds;
    return !RectEmpty(bounds);
}

BOOL UpdateWindow(HWND hwnd) {
    std::vector<HWND> targets;
    {
        std::lock_guard lock(WindowLock());
        if (!FindWindowLocked(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // The handles are copied so that the lock is free while the window procedures run. The
        // window itself goes first, so it paints before its descendants.
        targets = DescendantsLocked(hwnd);
        targets.insert(targets.begin(), hwnd);
    }
    // Each window is tested just before its send, because an earlier handler may have painted,
    // invalidated or destroyed it.
    for (HWND target : targets)
        if (NeedsPaint(target))
            SendMessageW(target, WM_PAINT, 0, 0);
    FlushSurfaceDamage();
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!hwnd)
        return FALSE;
    // The region is read before anything changes, so a bad handle fails with the window untouched.
    // When a region is given, rect is ignored.
    std::vector<RECT> rects;
    if (region) {
        if (!RegionRects(region, &rects)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    const bool allChildren = (flags & RDW_ALLCHILDREN) != 0;
    // RDW_INVALIDATE wins when RDW_VALIDATE is set too.
    if (flags & RDW_INVALIDATE) {
        bool erase = (flags & RDW_ERASE) != 0;
        if (region) {
            for (const RECT& r : rects)
                Invalidate(hwnd, &r, erase, allChildren);
        } else if (!Invalidate(hwnd, rect, erase, allChildren)) {
            return FALSE;
        }
    } else if (flags & RDW_VALIDATE) {
        if (region) {
            for (const RECT& r : rects)
                Validate(hwnd, &r);
        } else {
            Validate(hwnd, rect);
        }
    }
    // Either flag runs the full WM_PAINT pass; the erasing happens inside it, in BeginPaint.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RectRegion region;
    bool erase = false;
    {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Copied and cleared under one lock, so an invalidation that arrives during the painting
        // lands in the emptied region and brings another WM_PAINT instead of being lost.
        region = window->update;
        // The window may have shrunk since the area was added: {0, 0, 200, 100} in a client area
        // now 150 wide becomes {0, 0, 150, 100}.
        region.IntersectWith(ClientBounds(*window));
        erase = window->erasePending;
        window->update.Clear();
        window->erasePending = false;
        window->painting = true;
        window->paintClip = region;
        BumpSurfaceGeneration();
    }
    *paint = PAINTSTRUCT{};
    paint->hdc = CreatePaintDC(hwnd);
    paint->rcPaint = region.Bounds();
    // This value stands only when no erase was pending or no DC was made; otherwise the answer to
    // WM_ERASEBKGND replaces it.
    paint->fErase = erase;
    // The window erases its own background on WM_ERASEBKGND (DefWindowProc fills the class
    // brush); a window that answers 0 leaves the erasing to its WM_PAINT.
    if (erase && paint->hdc)
        paint->fErase =
            SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

// A window destroyed by its own paint handler is passed over here, and its DC is still released.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    {
        std::lock_guard lock(WindowLock());
        if (auto window = FindWindowLocked(hwnd)) {
            window->painting = false;
            window->paintClip.Clear();
            BumpSurfaceGeneration();
        }
    }
    if (paint && paint->hdc)
        ReleasePaintDC(hwnd, paint->hdc);
    // The scroll bars and a child's border are the window's non-client part: drawn after its
    // client, every paint.
    if (GetWindowLongW(hwnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL | WS_BORDER))
        DrawNonClient(hwnd);
    // Comes after the non-client drawing, so that bars and border go out together with the client
    // area.
    FlushSurfaceDamage();
    return TRUE;
}
