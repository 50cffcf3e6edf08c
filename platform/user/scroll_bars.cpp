// Window scroll bars: SetScrollInfo and its older forms, the layout of a bar (two arrow boxes,
// the track between them, a thumb sized by the page) and its drawing. The bar never moves by
// itself: it reports to the window (scroll_bar_input.cpp), which sets the new position.
#include "scroll_bars.h"

#include "window_table.h"

#include <windows.h>

#include <algorithm>

namespace nemar::user {
namespace {

constexpr int kMinThumb = 8;  // a thumb stays big enough to take a finger's drag

// The bar number is used as an index into the window's scrollBars, so other values, such as
// SB_CTL, must be turned away first.
bool ValidBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// A page larger than the range puts the last position below min, and std::clamp needs its bounds
// in order. With min 0, max 9 and page 20 it would be -10, so it is raised to 0 and pos becomes 0.
void ClampPosition(ScrollBarState& state) {
    state.pos = std::clamp(state.pos, state.min, std::max(state.min, MaxScrollPos(state)));
}

// A small triangle pointing along the bar (towards its start or its end) in the box.
void DrawArrow(HDC dc, const RECT& box, bool vertical, bool towardsEnd, bool enabled) {
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // The three rows are 5, 3 and 1 pixels long. Flipping the sign of step puts the one-pixel tip
    // at the start or the end of the bar.
    for (int row = 0; row < 3; ++row) {
        const int step = towardsEnd ? row - 1 : 1 - row;  // the tip row is the narrowest
        const int half = 2 - row;
        RECT line = vertical ? RECT{cx - half, cy + step, cx + half + 1, cy + step + 1}
                             : RECT{cx + step, cy - half, cx + step + 1, cy + half + 1};
        FillRect(dc, &line, brush);
    }
}

void DrawBar(HDC dc, const ScrollBarLayout& layout) {
    const RECT& bar = layout.bar;
    const int thickness = layout.vertical ? bar.right - bar.left : bar.bottom - bar.top;
    // Turns distances from the bar's start into a rectangle across its full thickness, so the
    // drawing below serves both directions.
    auto along = [&](int from, int to) {
        return layout.vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                               : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
    };
    RECT track = along(thickness, layout.length - thickness);
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    // A thumb length of 0 is how the layout marks a bar that cannot scroll: its arrows are greyed
    // and no thumb is drawn.
    const bool enabled = layout.thumbLength > 0;
    for (bool end : {false, true}) {
        RECT box = end ? along(layout.length - thickness, layout.length) : along(0, thickness);
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
        DrawArrow(dc, box, layout.vertical, end, enabled);
    }
    if (enabled) {
        RECT thumb = along(layout.thumbStart, layout.thumbStart + layout.thumbLength);
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

// Changes one bar under the lock; the window's handle of a bar to draw, or null.
template <class Change>
bool ChangeBar(HWND hwnd, int bar, Change&& change) {
    // On failure the last error is set and change does not run. Otherwise change runs under
    // WindowLock(), so callers keep drawing out of it and call DrawNonClient, which takes that
    // lock itself, after the return.
    if (!ValidBar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    change(window->scrollBars[bar]);
    return true;
}

// Copies the state out under the lock, so the caller can use it afterwards without holding it.
// Empty when ChangeBar refuses, with the last error set there.
std::optional<ScrollBarState> ReadBar(HWND hwnd, int bar) {
    std::optional<ScrollBarState> state;
    ChangeBar(hwnd, bar, [&](ScrollBarState& s) { state = s; });
    return state;
}

}  // namespace

// The last position at which a full page still ends at max: max 99 with page 10 gives 90. It falls
// below min when the page exceeds the range, so callers have to allow for that.
int MaxScrollPos(const ScrollBarState& state) {
    return state.page > 0 ? state.max - static_cast<int>(state.page) + 1 : state.max;
}

// The caller holds WindowLock(). No value means that the window lacks the style for this bar,
// while a layout with thumbLength 0 means that the bar is there but has nothing to scroll.
std::optional<ScrollBarLayout> ScrollBarLayoutLocked(const Window& window, int bar) {
    const DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (!(window.style & flag))
        return std::nullopt;
    const RECT client = ClientRectInWindow(window);
    ScrollBarLayout layout{};
    layout.vertical = bar == SB_VERT;
    // The bar lies just outside the client area, right of it or below it, in window coordinates.
    layout.bar = layout.vertical
                     ? RECT{client.right, client.top, client.right + kScrollBarSize, client.bottom}
                     : RECT{client.left, client.bottom, client.right, client.bottom + kScrollBarSize};
    layout.length = layout.vertical ? client.bottom - client.top : client.right - client.left;
    const ScrollBarState& state = window.scrollBars[bar];
    // What remains between the two arrow boxes. It is negative in a window shorter than both,
    // which the test for track > 0 catches.
    const int track = layout.length - 2 * kScrollBarSize;
    // Both ends count, hence the 1. The sum is done in 64 bits because the distance between two
    // int limits can exceed an int.
    const long long range = static_cast<long long>(state.max) - state.min + 1;
    const bool scrolls = range > 1 && (state.page == 0 || state.page < range) && track > 0;
    if (!scrolls)
        return layout;
    // The thumb takes the page's share of the track: 100 pixels, range 200 and page 50 give 25. A
    // page of 4 would give 2 and is raised to kMinThumb.
    layout.thumbLength =
        state.page == 0 ? kScrollBarSize
                        : static_cast<int>(std::max<long long>(kMinThumb, track * state.page / range));
    // On a track shorter than the minimum the thumb fills it, which keeps travel from going
    // negative.
    layout.thumbLength = std::min(layout.thumbLength, track);
    const int travel = track - layout.thumbLength;
    const int span = std::max(1, MaxScrollPos(state) - state.min);
    // During a drag the thumb is placed by trackPos, so it follows the finger even if the window
    // has not yet set a new pos.
    const int offset = state.tracking ? state.trackPos - state.min : state.pos - state.min;
    // Measured from the bar's start, so the first arrow box is included. With travel 75, span 150
    // and offset 50 the thumb starts at 13 + 25 = 38.
    layout.thumbStart = kScrollBarSize + static_cast<int>(static_cast<long long>(travel) *
                                                          std::clamp(offset, 0, span) / span);
    return layout;
}

ScrollPart ScrollPartAt(const ScrollBarLayout& layout, int along) {
    if (along < 0 || along >= layout.length)
        return ScrollPart::None;
    if (along < kScrollBarSize)
        return ScrollPart::LineUp;
    if (along >= layout.length - kScrollBarSize)
        return ScrollPart::LineDown;
    // A bar without a thumb ignores touches on its track, but its arrow boxes were tested above
    // and still answer.
    if (layout.thumbLength == 0)
        return ScrollPart::None;
    if (along < layout.thumbStart)
        return ScrollPart::PageUp;
    if (along >= layout.thumbStart + layout.thumbLength)
        return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

// The reverse of the thumbStart computation in ScrollBarLayoutLocked: a start of 38 with travel 75
// and span 150 is offset 25, which gives position 50 when min is 0.
int PositionAtThumb(const ScrollBarState& state, const ScrollBarLayout& layout, int thumbStart) {
    const int travel = layout.length - 2 * kScrollBarSize - layout.thumbLength;
    const int span = MaxScrollPos(state) - state.min;
    // With no room to move or no second position there is nothing to map, and travel is the
    // divisor below.
    if (travel <= 0 || span <= 0)
        return state.min;
    // A finger dragged beyond the track holds the thumb at that end.
    const int offset = std::clamp(thumbStart - kScrollBarSize, 0, travel);
    // Rounded to the nearest position, so a drag to either end reaches it.
    return state.min + static_cast<int>((static_cast<long long>(offset) * span + travel / 2) / travel);
}

void DrawNonClient(HWND hwnd) {
    std::optional<ScrollBarLayout> layouts[2];
    RECT frame{};
    bool border = false;
    {
        // Everything the drawing needs is copied here, so the lock is released before any GDI
        // call.
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window || !IsVisibleLocked(*window))
            return;
        for (int bar : {SB_HORZ, SB_VERT})
            layouts[bar] = ScrollBarLayoutLocked(*window, bar);
        // Only a plain border (WS_BORDER without WS_DLGFRAME): caption and dialog frames belong
        // to top-level windows, which draw their own look.
        border = window->IsChild() && (window->style & WS_CAPTION) == WS_BORDER;
        // Window coordinates with the origin at the window's own corner, matching the DC from
        // GetWindowDC.
        frame = {0, 0, window->rect.right - window->rect.left,
                 window->rect.bottom - window->rect.top};
    }
    if (!layouts[SB_HORZ] && !layouts[SB_VERT] && !border)
        return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    // Drawn before the bars, so a bar stays on top wherever the two overlap.
    if (border)
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    for (const auto& layout : layouts)
        if (layout)
            DrawBar(dc, *layout);
    ReleaseDC(hwnd, dc);
}

}  // namespace nemar::user

using namespace nemar::user;

// Returns the position after clamping, which may differ from the one asked for. The 0 returned on
// failure can also be a real position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int pos = 0;
    if (!ChangeBar(hwnd, bar, [&](ScrollBarState& state) {
            if (info->fMask & SIF_RANGE) {
                state.min = info->nMin;
                // A reversed range collapses to the single position nMin, which keeps max from
                // falling below min.
                state.max = std::max(info->nMin, info->nMax);
            }
            if (info->fMask & SIF_PAGE)
                state.page = info->nPage;
            if (info->fMask & SIF_POS)
                state.pos = info->nPos;
            // Clamped after all fields are in, so a new pos is judged by the range and page of the
            // same call. It also runs without SIF_POS, because a smaller range can leave the old
            // pos outside.
            ClampPosition(state);
            pos = state.pos;
        }))
        return 0;
    if (redraw)
        DrawNonClient(hwnd);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<ScrollBarState> state = ReadBar(hwnd, bar);
    if (!state)
        return FALSE;
    // Only the fields named in fMask are written; the rest keep the caller's values.
    if (info->fMask & SIF_RANGE) {
        info->nMin = state->min;
        info->nMax = state->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state->page;
    if (info->fMask & SIF_POS)
        info->nPos = state->pos;
    // Outside a drag trackPos may be left over from an earlier one, so the current position is
    // given instead.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state->tracking ? state->trackPos : state->pos;
    return TRUE;
}

// Returns the position from before the call, unlike SetScrollInfo, and 0 when the bar or window is
// refused.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    int previous = 0;
    if (!ChangeBar(hwnd, bar, [&](ScrollBarState& state) {
            previous = state.pos;
            state.pos = pos;
            ClampPosition(state);
        }))
        return 0;
    if (redraw)
        DrawNonClient(hwnd);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    std::optional<ScrollBarState> state = ReadBar(hwnd, bar);
    return state ? state->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    // Checked up front because the result of SetScrollInfo cannot tell failure from position 0. A
    // bad bar number takes precedence over a bad window in the error reported.
    if (!ValidBar(bar) || !IsWindow(hwnd)) {
        SetLastError(ValidBar(bar) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

// Either pointer may be null when the caller wants just one end of the range. On failure neither
// is written.
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    std::optional<ScrollBarState> state = ReadBar(hwnd, bar);
    if (!state)
        return FALSE;
    if (minPos)
        *minPos = state->min;
    if (maxPos)
        *maxPos = state->max;
    return TRUE;
}
