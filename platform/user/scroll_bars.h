// Window scroll bars inside the window system: where a bar and its parts lie, drawing it (with a
// child window's border) in the window's non-client area, and taking the touches that land on
// it.
#pragma once

#include "input_state.h"
#include "scroll_bar_state.h"

#include <winuser.h>

#include <optional>

namespace nemar::user {

struct Window;

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// A bar along its own axis: `along` runs down a vertical bar and right along a horizontal one.
struct ScrollBarLayout {
    RECT bar;           // in window coordinates
    bool vertical;
    int length;         // pixels along the bar, arrows included
    int thumbStart;     // from the bar's start
    int thumbLength;    // 0 while the range needs no scrolling
};

// The highest position the bar takes: the range less the page.
int MaxScrollPos(const ScrollBarState& state);

// The bar's place and thumb; none when the window's style has no such bar. Needs WindowLock().
std::optional<ScrollBarLayout> ScrollBarLayoutLocked(const Window& window, int bar);
// The part of the bar at a point along it.
ScrollPart ScrollPartAt(const ScrollBarLayout& layout, int along);
// The position the thumb stands for when its start is at `thumbStart` along the bar.
int PositionAtThumb(const ScrollBarState& state, const ScrollBarLayout& layout, int thumbStart);

// Draws the window's non-client part through its window DC: its scroll bars and, for a child
// window with WS_BORDER, the one-pixel frame around it.
void DrawNonClient(HWND hwnd);

// A touch for one of the window's scroll bars: a down on a bar, or a move or lift while a bar
// holds the touch. False when the touch is not the bars' (the window then gets it).
bool DeliverScrollBarPointer(HWND hwnd, TouchPhase phase, POINT screen);

}  // namespace nemar::user
