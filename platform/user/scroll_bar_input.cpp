// Touches on window scroll bars. A touch that goes down on a bar belongs to the bar until it
// lifts: arrows and the track send one line or page code at the down, the thumb follows the
// finger with SB_THUMBTRACK and ends with SB_THUMBPOSITION; every lift ends with SB_ENDSCROLL.
// The codes are posted, so they keep their order behind the touch's other messages.
#include "scroll_bars.h"
#include "window_table.h"

#include <mutex>

namespace nemar::user {
namespace {

struct BarTouch {
    HWND hwnd = nullptr;  // the window whose bar holds the touch
    int bar = SB_VERT;
    ScrollPart part = ScrollPart::None;
    int grab = 0;  // the finger's distance from the thumb's start
};

std::mutex& TouchLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

BarTouch& Touch() {
    static auto* touch = new BarTouch;
    return *touch;
}

struct BarHit {
    int bar;
    ScrollBarLayout layout;
    int along;  // the point's distance from the bar's start
};

// The bar under the point (window coordinates) or, with `bar` given, that bar wherever it is.
std::optional<BarHit> HitBarLocked(const Window& window, POINT inWindow, std::optional<int> bar) {
    for (int candidate : {SB_VERT, SB_HORZ}) {
        if (bar && *bar != candidate)
            continue;
        std::optional<ScrollBarLayout> layout = ScrollBarLayoutLocked(window, candidate);
        if (!layout)
            continue;
        const RECT& r = layout->bar;
        const bool inside = inWindow.x >= r.left && inWindow.x < r.right && inWindow.y >= r.top &&
                            inWindow.y < r.bottom;
        if (!bar && !inside)
            continue;
        const int along = layout->vertical ? inWindow.y - r.top : inWindow.x - r.left;
        return BarHit{candidate, *layout, along};
    }
    return std::nullopt;
}

void PostScroll(HWND hwnd, int bar, WORD code, int pos = 0) {
    PostMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

constexpr WORD CodeOf(ScrollPart part) {
    switch (part) {
        case ScrollPart::LineUp: return SB_LINEUP;
        case ScrollPart::LineDown: return SB_LINEDOWN;
        case ScrollPart::PageUp: return SB_PAGEUP;
        case ScrollPart::PageDown: return SB_PAGEDOWN;
        default: return SB_ENDSCROLL;
    }
}

// The thumb follows the finger: the track position it now stands for, kept in the bar.
int TrackThumb(HWND hwnd, const BarTouch& touch, POINT screen) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window)
        return 0;
    POINT origin = ScreenOriginLocked(*window);
    POINT inWindow{screen.x - origin.x, screen.y - origin.y};
    std::optional<BarHit> hit = HitBarLocked(*window, inWindow, touch.bar);
    ScrollBarState& state = window->scrollBars[touch.bar];
    if (!hit)
        return state.trackPos;
    state.trackPos = PositionAtThumb(state, hit->layout, hit->along - touch.grab);
    state.tracking = true;
    return state.trackPos;
}

int EndTracking(HWND hwnd, int bar) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window)
        return 0;
    ScrollBarState& state = window->scrollBars[bar];
    state.tracking = false;
    return state.trackPos;
}

bool StartTouch(HWND hwnd, POINT screen) {
    BarTouch touch;
    {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window)
            return false;
        POINT origin = ScreenOriginLocked(*window);
        std::optional<BarHit> hit =
            HitBarLocked(*window, {screen.x - origin.x, screen.y - origin.y}, std::nullopt);
        if (!hit)
            return false;
        touch = {hwnd, hit->bar, ScrollPartAt(hit->layout, hit->along),
                 hit->along - hit->layout.thumbStart};
        if (touch.part == ScrollPart::Thumb)
            window->scrollBars[hit->bar].trackPos = window->scrollBars[hit->bar].pos;
    }
    {
        std::lock_guard lock(TouchLock());
        Touch() = touch;
    }
    if (touch.part != ScrollPart::Thumb && touch.part != ScrollPart::None)
        PostScroll(hwnd, touch.bar, CodeOf(touch.part));
    return true;
}

}  // namespace

bool DeliverScrollBarPointer(HWND hwnd, TouchPhase phase, POINT screen) {
    if (phase == TouchPhase::Down)
        return StartTouch(hwnd, screen);
    BarTouch touch;
    {
        std::lock_guard lock(TouchLock());
        touch = Touch();
        if (phase == TouchPhase::Up)
            Touch() = BarTouch{};
    }
    if (!touch.hwnd)
        return false;
    if (touch.part == ScrollPart::Thumb) {
        if (phase == TouchPhase::Move) {
            PostScroll(touch.hwnd, touch.bar, SB_THUMBTRACK, TrackThumb(touch.hwnd, touch, screen));
            DrawNonClient(touch.hwnd);
        } else {
            PostScroll(touch.hwnd, touch.bar, SB_THUMBPOSITION, EndTracking(touch.hwnd, touch.bar));
        }
    }
    if (phase == TouchPhase::Up)
        PostScroll(touch.hwnd, touch.bar, SB_ENDSCROLL);
    return true;
}

}  // namespace nemar::user
