// The rectangle helpers of the API: SetRect, IntersectRect, PtInRect and their kin.
#include "rect_region.h"

#include <winuser.h>

#include <algorithm>

using nemar::user::RectEmpty;

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

// Copies by value, so later changes to src do not reach dst. With either pointer null, nothing is
// written.
BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

// A null pointer counts as an empty rectangle, so this is the one test here that answers TRUE for
// null.
BOOL IsRectEmpty(const RECT* rect) {
    return !rect || RectEmpty(*rect);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

// The left and top edges are inside, the right and bottom ones outside: {0, 0, 10, 10} holds (9,
// 9) but not (10, 9). Rectangles that share an edge therefore never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

// FALSE means either a null argument, which leaves dst alone, or no overlap, which sets dst to
// zeros.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    if (RectEmpty(*a) || RectEmpty(*b)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = nemar::user::IntersectRects(*a, *b);
    return !RectEmpty(*dst);
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    // An empty input is left out, so its coordinates do not stretch the box: {50, 50, 50, 50} with
    // {0, 0, 10, 10} gives {0, 0, 10, 10}.
    if (RectEmpty(*a)) {
        *dst = RectEmpty(*b) ? RECT{0, 0, 0, 0} : *b;
    } else if (RectEmpty(*b)) {
        *dst = *a;
    } else {
        *dst = {std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !RectEmpty(*dst);
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    // The result is a itself unless b covers a whole side of it.
    if (!dst || !a || !b)
        return FALSE;
    // Built in a local because dst may be the same rectangle as a or b, which are still read
    // below.
    RECT result = *a;
    RECT cut;
    if (IntersectRect(&cut, a, b)) {
        // The cut spans the full height, so a side can go: {0, 0, 10, 10} minus {6, -5, 20, 20}
        // has the cut {6, 0, 10, 10}, and right becomes 6. A strip through the middle matches
        // neither side and leaves a whole. When b covers a, left moves to the right edge and the
        // result is empty.
        if (cut.top == a->top && cut.bottom == a->bottom) {
            if (cut.left == a->left)
                result.left = cut.right;
            else if (cut.right == a->right)
                result.right = cut.left;
        } else if (cut.left == a->left && cut.right == a->right) {
            if (cut.top == a->top)
                result.top = cut.bottom;
            else if (cut.bottom == a->bottom)
                result.bottom = cut.top;
        }
    }
    if (RectEmpty(result)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = result;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    *rect = nemar::user::OffsetRectBy(*rect, dx, dy);
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    // Negative amounts shrink and may cross the edges: {0, 0, 4, 4} by -3 becomes {3, 3, 1, 1},
    // which RectEmpty reports as empty.
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}
