// Touch delivery inside a process: from a point on a top-level window to the button message of
// the window under it (or of the capture window), with double-clicks and click activation.
#include "input_state.h"
#include "message_queue.h"
#include "scroll_bars.h"
#include "window_class.h"
#include "window_table.h"

#include <cstdlib>
#include <mutex>

namespace nemar::user {
namespace {

struct PointerState {
    std::mutex lock;
    POINT cursor{};
    bool buttonDown = false;
    HWND touchWindow = nullptr;     // the window the touch went down on, until it lifts
    HWND lastDownWindow = nullptr;  // for double-clicks
    std::uint64_t lastDownMs = 0;
    POINT lastDownPoint{};
};

PointerState& State() {
    static PointerState* state = new PointerState;
    return *state;
}

bool ContainsPoint(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT ScreenRectLocked(const Window& w) {
    POINT origin = ScreenOriginLocked(w);
    return {origin.x, origin.y, origin.x + (w.rect.right - w.rect.left),
            origin.y + (w.rect.bottom - w.rect.top)};
}

// The deepest visible window under the point, starting at a visible window that contains it.
HWND HitTestLocked(HWND hwnd, POINT screen) {
    auto window = FindWindowLocked(hwnd);
    if (!window || !window->Visible() || !ContainsPoint(ScreenRectLocked(*window), screen))
        return nullptr;
    for (HWND child : window->children)
        if (HWND hit = HitTestLocked(child, screen))
            return hit;
    return hwnd;
}

}  // namespace

POINT CursorPosition() {
    PointerState& state = State();
    std::lock_guard lock(state.lock);
    return state.cursor;
}

void DeliverPointer(HWND topLevel, TouchPhase action, POINT screen) {
    // A touch that went down on a scroll bar stays with the bar until it lifts.
    if (action != TouchPhase::Down && DeliverScrollBarPointer(nullptr, action, screen))
        return;
    HWND capture = GetCapture();
    HWND touchWindow = nullptr;
    {
        PointerState& state = State();
        std::lock_guard lock(state.lock);
        touchWindow = state.touchWindow;
    }
    HWND target = nullptr;
    bool activate = false;
    bool doubleClickClass = false;
    POINT client{};
    {
        std::lock_guard lock(WindowLock());
        auto top = FindWindowLocked(topLevel);
        if (!top)
            return;
        target = capture && FindWindowLocked(capture) ? capture : HitTestLocked(topLevel, screen);
        // devicehost sends the rest of a touch to the top-level window it went down on, also
        // past that window's edge: there it stays with the window that took the down, its
        // coordinates outside the client area, so a drag out of a slider still moves it.
        if (!target && action != TouchPhase::Down)
            target = touchWindow;
        auto window = FindWindowLocked(target);
        if (!window)
            return;
        // Disabled windows take no pointer input; neither does anything inside them.
        for (auto w = window; w; w = w->IsChild() ? FindWindowLocked(w->parent) : nullptr)
            if (w->style & WS_DISABLED)
                return;
        POINT origin = ScreenOriginLocked(*window);
        RECT clientRect = ClientRectInWindow(*window);
        client = {screen.x - origin.x - clientRect.left, screen.y - origin.y - clientRect.top};
        doubleClickClass = (window->cls->style & CS_DBLCLKS) != 0;
        activate = action == TouchPhase::Down && !(top->exStyle & WS_EX_NOACTIVATE);
    }
    if (action == TouchPhase::Down && !capture && DeliverScrollBarPointer(target, action, screen)) {
        if (activate && GetActiveWindow() != topLevel)
            ActivateTopLevel(topLevel, WA_CLICKACTIVE);
        return;
    }
    UINT message = WM_MOUSEMOVE;
    WPARAM keys = 0;
    {
        PointerState& state = State();
        std::lock_guard lock(state.lock);
        state.cursor = screen;
        const std::uint64_t now = MonotonicMs();
        switch (action) {
            case TouchPhase::Down: {
                bool dbl = doubleClickClass && state.lastDownWindow == target &&
                           now - state.lastDownMs <= kDoubleClickMs &&
                           std::abs(screen.x - state.lastDownPoint.x) <= kDoubleClickSize / 2 &&
                           std::abs(screen.y - state.lastDownPoint.y) <= kDoubleClickSize / 2;
                message = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                // After a double-click the next tap starts a new pair.
                state.lastDownWindow = dbl ? nullptr : target;
                state.lastDownMs = now;
                state.lastDownPoint = screen;
                state.buttonDown = true;
                state.touchWindow = target;
                keys = MK_LBUTTON;
                break;
            }
            case TouchPhase::Move:
                message = WM_MOUSEMOVE;
                keys = state.buttonDown ? MK_LBUTTON : 0;
                break;
            case TouchPhase::Up:
                message = WM_LBUTTONUP;
                state.buttonDown = false;
                state.touchWindow = nullptr;
                break;
        }
    }
    PostMessageW(target, message, keys, MAKELPARAM(client.x, client.y));
    // Activation comes after the post: it may send WM_ACTIVATE to another program's window, and
    // while that send waits, this thread takes the rest of the touch from its port. Posted first,
    // the button-down stays ahead of the button-up; the window still sees WM_ACTIVATE first,
    // since a send to it is handled before it next reads its queue.
    if (activate && GetActiveWindow() != topLevel)
        ActivateTopLevel(topLevel, WA_CLICKACTIVE);
}

}  // namespace nemar::user

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = nemar::user::CursorPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    auto& state = nemar::user::State();
    std::lock_guard lock(state.lock);
    state.cursor = {x, y};
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    // The panel shows no cursor; programs set the wait cursor around long work.
    static HCURSOR current = nullptr;
    HCURSOR old = current;
    current = cursor;
    return old;
}

int ShowCursor(BOOL show) {
    static std::atomic<int> count{0};
    return show ? ++count : --count;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    // Only the system cursors are asked for; a token handle stands for each.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    return reinterpret_cast<HCURSOR>(reinterpret_cast<ULONG_PTR>(name));
}
