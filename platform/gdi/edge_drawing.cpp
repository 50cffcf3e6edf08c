// DrawEdge and DrawFocusRect: the 3-D frames and the focus marks of the standard controls and
// of the programs that draw their own, in the colours of the system scheme.
#include <wingdi.h>

#include <utility>

namespace {

// The two colours of one ring: top and left, then bottom and right.
struct RingColors {
    int topLeft;
    int bottomRight;
};

RingColors OuterRing(UINT edge) {
    if (edge & BDR_RAISEDOUTER)
        return {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
}

RingColors InnerRing(UINT edge) {
    if (edge & BDR_RAISEDINNER)
        return {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

void FillSide(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
    RECT side{left, top, right, bottom};
    FillRect(dc, &side, GetSysColorBrush(colorIndex));
}

// One ring on the sides of flags; the bottom and right sides are drawn last so they own the
// corners they share with the top and left ones.
void DrawRing(HDC dc, const RECT& r, UINT flags, RingColors colors) {
    if (flags & BF_LEFT)
        FillSide(dc, r.left, r.top, r.left + 1, r.bottom, colors.topLeft);
    if (flags & BF_TOP)
        FillSide(dc, r.left, r.top, r.right, r.top + 1, colors.topLeft);
    if (flags & BF_RIGHT)
        FillSide(dc, r.right - 1, r.top, r.right, r.bottom, colors.bottomRight);
    if (flags & BF_BOTTOM)
        FillSide(dc, r.left, r.bottom - 1, r.right, r.bottom, colors.bottomRight);
}

// Shrinks r by one pixel on the sides of flags.
void Inset(RECT& r, UINT flags) {
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    if (!dc || !rect)
        return FALSE;
    RECT r = *rect;
    const bool hasOuter = (edge & BDR_OUTER) != 0;
    const bool hasInner = (edge & BDR_INNER) != 0;
    if (hasOuter) {
        RingColors colors = OuterRing(edge);
        if (flags & BF_MONO)
            colors = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
        else if (flags & BF_FLAT)
            colors = {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
        DrawRing(dc, r, flags, colors);
        Inset(r, flags);
    }
    if (hasInner) {
        RingColors colors = InnerRing(edge);
        if (flags & (BF_FLAT | BF_MONO)) {
            const int flat = hasOuter ? COLOR_BTNFACE : COLOR_BTNSHADOW;
            colors = {flat, flat};
        }
        DrawRing(dc, r, flags, colors);
        Inset(r, flags);
    }
    if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
        FillRect(dc, &r, GetSysColorBrush((flags & BF_FLAT) ? COLOR_WINDOW : COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    if (!dc || !rect)
        return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    // The dots keep their phase around the corners: a pixel is inverted when x + y is even,
    // and each frame pixel is visited once.
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            PatBlt(dc, x, y, 1, 1, DSTINVERT);
    };
    const int right = rect->right - 1;
    const int bottom = rect->bottom - 1;
    for (int x = rect->left; x <= right; ++x) {
        invert(x, rect->top);
        if (bottom != rect->top)
            invert(x, bottom);
    }
    for (int y = rect->top + 1; y < bottom; ++y) {
        invert(rect->left, y);
        if (right != rect->left)
            invert(right, y);
    }
    return TRUE;
}
