// The window table of the process, the top-level order and the geometry helpers on it.
#include "window_table.h"

#include "window_class.h"

#include "user/window_surface.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace nemar::user {
namespace {

// Keeps the process's windows in a map by 32-bit number, with stacking held apart: top-level
// windows in one ZOrder, children in their parent's own list. Parents are stored as handles, so
// visibility, origins and the top-level search walk upwards by looking each parent up again, and
// each walk has an answer for a parent that is gone. Inserting, removing and raising bump a
// generation counter that surface views record. The mutex is not recursive, so code holding it
// must call the Locked forms.
struct Table {
    std::mutex lock;
    std::unordered_map<std::uint32_t, std::shared_ptr<Window>> windows;
    ZOrder topLevels;
};

Table& TheTable() {
    static Table* table = new Table;  // never destroyed: threads may still end after exit()
    return *table;
}

std::atomic<std::uint64_t> g_surfaceGeneration{1};

// Local window numbers start above the values with a meaning of their own (HWND_BROADCAST is
// 0xFFFF; small numbers are HWND_TOP/HWND_BOTTOM) and step by 2, leaving the low bit free.
std::atomic<std::uint32_t> g_nextWindowNumber{0x10010};

}  // namespace

std::mutex& WindowLock() {
    return TheTable().lock;
}

std::shared_ptr<Window> FindWindowLocked(HWND hwnd) {
    auto& windows = TheTable().windows;
    auto it = windows.find(HandleNumber(hwnd));
    // HandleNumber() keeps the low 32 bits, so without the range test 0x100010010 would find
    // window 0x10010.
    if (it == windows.end() || reinterpret_cast<std::uintptr_t>(hwnd) > 0xFFFFFFFFu)
        return nullptr;
    return it->second;
}

std::shared_ptr<Window> ReferenceWindow(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    return FindWindowLocked(hwnd);
}

std::shared_ptr<Window> ReferenceWindowOrFail(HWND hwnd) {
    auto window = ReferenceWindow(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

void InsertWindowLocked(const std::shared_ptr<Window>& window) {
    Table& table = TheTable();
    table.windows[HandleNumber(window->hwnd)] = window;
    if (window->IsChild()) {
        // A child whose parent is not in the table is still stored and can be found by handle, but
        // no children list names it.
        if (auto parent = FindWindowLocked(window->parent))
            parent->children.insert(parent->children.begin(), window->hwnd);
    } else {
        table.topLevels.Insert(HandleNumber(window->hwnd), (window->exStyle & WS_EX_TOPMOST) != 0);
    }
    BumpSurfaceGeneration();
}

void RemoveWindowLocked(const std::shared_ptr<Window>& window) {
    Table& table = TheTable();
    if (window->IsChild()) {
        if (auto parent = FindWindowLocked(window->parent))
            std::erase(parent->children, window->hwnd);
    } else {
        table.topLevels.Remove(HandleNumber(window->hwnd));
    }
    // Only the table's reference goes: a caller still holding the shared_ptr keeps a valid object
    // that lookups no longer find.
    table.windows.erase(HandleNumber(window->hwnd));
    BumpSurfaceGeneration();
}

std::vector<HWND> TopLevelOrderLocked() {
    std::vector<HWND> order;
    for (std::uint32_t id : TheTable().topLevels.Ids())
        order.push_back(HandleFromNumber(id));
    return order;
}

// Hands out the order itself. Changes made through the reference do not bump the surface
// generation, so the caller must do that, as RaiseTopLevelLocked() does.
ZOrder& TopLevelZOrderLocked() {
    return TheTable().topLevels;
}

void RaiseTopLevelLocked(HWND hwnd) {
    TheTable().topLevels.Raise(HandleNumber(hwnd));
    BumpSurfaceGeneration();
}

HWND TopLevelOfLocked(HWND hwnd) {
    auto window = FindWindowLocked(hwnd);
    while (window && window->IsChild()) {
        auto parent = FindWindowLocked(window->parent);
        // With the parent gone, the walk ends at the last window found, which is then a child.
        // Null comes back only when hwnd itself is unknown.
        if (!parent)
            break;
        window = parent;
    }
    return window ? window->hwnd : nullptr;
}

bool IsDescendantLocked(HWND ancestor, HWND hwnd) {
    auto window = FindWindowLocked(hwnd);
    while (window && window->IsChild()) {
        // Compares the handle before looking it up, and starts at the parent, so a window is not
        // its own descendant.
        if (window->parent == ancestor)
            return true;
        window = FindWindowLocked(window->parent);
    }
    return false;
}

bool IsVisibleLocked(const Window& window) {
    const Window* w = &window;
    std::shared_ptr<Window> hold;
    while (true) {
        if (!w->Visible())
            return false;
        if (!w->IsChild())
            return true;
        // Keeps the parent alive while w points into it. The lookup reads w->parent before the
        // assignment lets go of the previous window.
        hold = FindWindowLocked(w->parent);
        if (!hold)
            return false;
        w = hold.get();
    }
}

std::vector<HWND> DescendantsLocked(HWND hwnd) {
    std::vector<HWND> result;
    auto window = FindWindowLocked(hwnd);
    if (!window)
        return result;
    for (HWND child : window->children) {
        result.push_back(child);
        // Depth first: children A and B, with A1 under A, give A, A1, B.
        auto below = DescendantsLocked(child);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

std::vector<HWND> WindowsOfThread(DWORD threadId) {
    std::lock_guard lock(WindowLock());
    std::vector<HWND> result;
    // Tree order (a parent before its children) so that callers painting or tearing down in
    // this order meet parents first.
    for (HWND top : TopLevelOrderLocked()) {
        auto w = FindWindowLocked(top);
        if (w && w->threadId == threadId)
            result.push_back(top);
        // Descendants are tested one by one, because a child may belong to another thread than its
        // top-level window.
        for (HWND child : DescendantsLocked(top)) {
            auto c = FindWindowLocked(child);
            if (c && c->threadId == threadId)
                result.push_back(child);
        }
    }
    return result;
}

std::vector<HWND> TopLevelWindows() {
    std::lock_guard lock(WindowLock());
    return TopLevelOrderLocked();
}

// The frame widths do not add up, but the client edge does: WS_BORDER with WS_EX_CLIENTEDGE gives
// 1 + 2 = 3 on each side, a dialog frame with it 3 + 2 = 5.
RECT NonClientInsets(DWORD style, DWORD exStyle) {
    int edge = 0;
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME))
        edge = 3;  // dialog frame
    else if (style & WS_BORDER)
        edge = 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    RECT insets{edge, edge, edge, edge};
    if (style & WS_VSCROLL)
        insets.right += kScrollBarSize;
    if (style & WS_HSCROLL)
        insets.bottom += kScrollBarSize;
    return insets;
}

RECT ClientRectInWindow(const Window& window) {
    RECT insets = NonClientInsets(window.style, window.exStyle);
    LONG width = window.rect.right - window.rect.left;
    LONG height = window.rect.bottom - window.rect.top;
    RECT client{insets.left, insets.top, width - insets.right, height - insets.bottom};
    // A window smaller than its insets gets an empty client area, not an inverted one: width 4
    // with edges of 3 gives left 3 and right 1, and right becomes 3.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return client;
}

POINT ScreenOriginLocked(const Window& window) {
    POINT origin{window.rect.left, window.rect.top};
    if (!window.IsChild())
        return origin;
    auto parent = FindWindowLocked(window.parent);
    if (!parent)
        return origin;
    // Each level adds the parent's origin and its client offset. A child at (10, 20) in a
    // top-level window at (100, 50) with edges of 3 is at (113, 73).
    POINT parentOrigin = ScreenOriginLocked(*parent);
    RECT client = ClientRectInWindow(*parent);
    return {origin.x + parentOrigin.x + client.left, origin.y + parentOrigin.y + client.top};
}

POINT SurfaceOriginLocked(const Window& window) {
    // The surface starts at the top-level window's own corner, so its screen position drops out:
    // the same child would be at (13, 23).
    if (!window.IsChild())
        return {0, 0};
    auto parent = FindWindowLocked(window.parent);
    if (!parent)
        return {0, 0};
    POINT parentOrigin = SurfaceOriginLocked(*parent);
    RECT client = ClientRectInWindow(*parent);
    return {window.rect.left + parentOrigin.x + client.left,
            window.rect.top + parentOrigin.y + client.top};
}

HWND AllocateWindowHandle() {
    // fetch_add returns the old value, so the first handle is 0x10010 and the next 0x10012, and
    // concurrent callers get different numbers without the lock.
    return HandleFromNumber(g_nextWindowNumber.fetch_add(2));
}

void BumpSurfaceGeneration() {
    g_surfaceGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t WindowSurfaceGeneration() {
    return g_surfaceGeneration.load(std::memory_order_acquire);
}

}  // namespace nemar::user
