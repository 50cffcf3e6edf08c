// Pixels, lines and shapes: SetPixel, GetPixel, MoveToEx, LineTo, Polyline, Polygon,
// Rectangle, RoundRect, Ellipse, and the rectangle calls FillRect, FrameRect and InvertRect.
#include "api_guard.h"
#include "blit.h"
#include "device_context.h"
#include "pen_drawing.h"
#include "raster.h"
#include "system_colors.h"

#include <algorithm>
#include <cmath>

namespace nemar::gdi {

namespace {

// The colour a FillRect brush argument stands for, or none for the null brush; false when the
// argument is neither a brush nor a system colour.
bool BrushArgument(HBRUSH brush, std::optional<COLORREF>* color) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (std::optional<COLORREF> system = value >= 1 ? SystemColor(value - 1) : std::nullopt) {
        *color = *system;
        return true;
    }
    auto object = FindObjectAs<Brush>(reinterpret_cast<HGDIOBJ>(brush), ObjectKind::Brush);
    if (!object)
        return false;
    if (object->IsNull())
        color->reset();
    else
        *color = object->Log().lbColor;
    return true;
}

// A rectangle in logical coordinates as a device region, corners put in order.
RegionData DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    return RegionData(dc.DeviceX(left), dc.DeviceY(top), dc.DeviceX(right), dc.DeviceY(bottom));
}

void FillColor(DeviceContext& dc, const RegionData& area, COLORREF color) {
    RegionData clip = dc.EffectiveClip();
    clip.Intersect(area);
    FillRegion(dc.Target(), clip, dc.Target().PixelFromColor(color));
}

// Ordered corners of a shape's bounding box, in device coordinates.
struct Box {
    int l, t, r, b;
};
Box DeviceBox(const DeviceContext& dc, int left, int top, int right, int bottom) {
    Box box{dc.DeviceX(std::min(left, right)), dc.DeviceY(std::min(top, bottom)),
            dc.DeviceX(std::max(left, right)), dc.DeviceY(std::max(top, bottom))};
    return box;
}

// A convex shape given row by row as the inclusive columns it covers: the pen draws its
// boundary pixels (those with a missing or narrower neighbour row beside them), the brush the
// rest.
template <class RowSpan>
void DrawRowShape(DeviceContext& context, const Box& box, RowSpan rowSpan) {
    PenPainter pen(context);
    RegionData interior;
    for (int y = box.t; y < box.b; ++y) {
        auto span = rowSpan(y);
        if (!span)
            continue;
        auto above = rowSpan(y - 1);
        auto below = rowSpan(y + 1);
        if (!pen.Visible() || (above && below)) {
            // The boundary of this row reaches to just outside the narrower neighbour.
            int inner = pen.Visible() ? std::max(above->first, below->first) : span->first;
            int innerRight = pen.Visible() ? std::min(above->second, below->second)
                                           : span->second;
            int fillLeft = pen.Visible() ? std::max(inner, span->first + 1) : inner;
            int fillRight = pen.Visible() ? std::min(innerRight, span->second - 1) : innerRight;
            if (fillRight >= fillLeft)
                pixman_region32_union_rect(interior.Get(), interior.Get(), fillLeft, y,
                                           static_cast<unsigned>(fillRight - fillLeft + 1), 1);
            if (pen.Visible()) {
                for (int x = span->first; x < fillLeft; ++x)
                    pen.Pixel(x, y);
                for (int x = std::max(fillRight + 1, fillLeft); x <= span->second; ++x)
                    pen.Pixel(x, y);
            }
        } else {
            for (int x = span->first; x <= span->second; ++x)
                pen.Pixel(x, y);
        }
    }
    FillWithBrush(context, interior);
}

// The columns a rectangle [l, r) x [t, b) with corners rounded by ellipses of w x h covers on
// row y: the corner ellipses' spans in the top and bottom bands, the whole width between.
std::optional<std::pair<int, int>> RoundRectRowSpan(const Box& box, int w, int h, int y) {
    if (y < box.t || y >= box.b)
        return std::nullopt;
    int cornerTop = 0, cornerBottom = 0;
    if (y < box.t + h / 2) {
        cornerTop = box.t;
        cornerBottom = box.t + h;
    } else if (y >= box.b - h / 2) {
        cornerTop = box.b - h;
        cornerBottom = box.b;
    } else {
        return std::make_pair(box.l, box.r - 1);
    }
    auto left = EllipseRowSpan(box.l, cornerTop, box.l + w, cornerBottom, y);
    auto right = EllipseRowSpan(box.r - w, cornerTop, box.r, cornerBottom, y);
    if (!left || !right)
        return std::nullopt;
    return std::make_pair(left->first, right->second);
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    return WithDc<COLORREF>(dc, CLR_INVALID, [&](DeviceContext& context) -> COLORREF {
        int dx = context.DeviceX(x), dy = context.DeviceY(y);
        RegionData clip = context.EffectiveClip();
        if (!pixman_region32_contains_point(clip.Get(), dx, dy, nullptr))
            return CLR_INVALID;
        Surface& target = context.Target();
        std::uint32_t pixel = target.PixelFromColor(color);
        target.WriteRawRow(dx, dy, 1, &pixel);
        target.NoteDamage(RECT{dx, dy, dx + 1, dy + 1});
        // The colour actually set, after the layout's rounding.
        return target.ColorFromPixel(pixel);
    });
}

COLORREF GetPixel(HDC dc, int x, int y) {
    return WithDc<COLORREF>(dc, CLR_INVALID, [&](DeviceContext& context) -> COLORREF {
        int dx = context.DeviceX(x), dy = context.DeviceY(y);
        RegionData clip = context.EffectiveClip();
        if (!pixman_region32_contains_point(clip.Get(), dx, dy, nullptr))
            return CLR_INVALID;
        std::uint32_t pixel;
        context.Target().ReadRawRow(dx, dy, 1, &pixel);
        return context.Target().ColorFromPixel(pixel);
    });
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        if (previous)
            *previous = context.State().position;
        context.State().position = POINT{x, y};
        return TRUE;
    });
}

BOOL LineTo(HDC dc, int x, int y) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        POINT& position = context.State().position;
        PenPainter pen(context);
        pen.Line(context.DeviceX(position.x), context.DeviceY(position.y),
                 context.DeviceX(x), context.DeviceY(y));
        position = POINT{x, y};
        return TRUE;
    });
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        if (!points || count < 2) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        PenPainter pen(context);
        for (int i = 1; i < count; ++i) {
            pen.Line(context.DeviceX(points[i - 1].x), context.DeviceY(points[i - 1].y),
                     context.DeviceX(points[i].x), context.DeviceY(points[i].y));
        }
        return TRUE;
    });
}

// Filled with the brush by the alternate (even-odd) rule, then outlined with the pen.
BOOL Polygon(HDC dc, const POINT* points, int count) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        if (!points || count < 2) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<POINT> device(points, points + count);
        int top = INT32_MAX, bottom = INT32_MIN;
        for (POINT& p : device) {
            p = POINT{context.DeviceX(p.x), context.DeviceY(p.y)};
            top = std::min<int>(top, p.y);
            bottom = std::max<int>(bottom, p.y);
        }
        RegionData inside;
        std::vector<double> crossings;
        for (int y = top; y < bottom; ++y) {
            double centre = y + 0.5;
            crossings.clear();
            for (int i = 0; i < count; ++i) {
                const POINT& a = device[static_cast<std::size_t>(i)];
                const POINT& b = device[static_cast<std::size_t>((i + 1) % count)];
                if ((a.y <= centre) != (b.y <= centre))
                    crossings.push_back(a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                int x0 = static_cast<int>(std::ceil(crossings[i] - 0.5));
                int x1 = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
                if (x1 > x0)
                    pixman_region32_union_rect(inside.Get(), inside.Get(), x0, y,
                                               static_cast<unsigned>(x1 - x0), 1);
            }
        }
        FillWithBrush(context, inside);
        PenPainter pen(context);
        for (int i = 0; i < count; ++i) {
            const POINT& a = device[static_cast<std::size_t>(i)];
            const POINT& b = device[static_cast<std::size_t>((i + 1) % count)];
            pen.Line(a.x, a.y, b.x, b.y);
        }
        return TRUE;
    });
}

// The outline is drawn on the box's edge pixels [l, r-1] x [t, b-1] and the interior filled
// with the brush; with the null pen the fill covers [l, r-1) x [t, b-1), one pixel short on
// the right and bottom, as on the device.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        Box box = DeviceBox(context, left, top, right, bottom);
        if (box.r - box.l < 2 || box.b - box.t < 2)
            return TRUE;
        PenPainter pen(context);
        if (!pen.Visible()) {
            FillWithBrush(context, RegionData(box.l, box.t, box.r - 1, box.b - 1));
            return TRUE;
        }
        FillWithBrush(context, RegionData(box.l + 1, box.t + 1, box.r - 1, box.b - 1));
        int r = box.r - 1, b = box.b - 1;
        pen.Line(box.l, box.t, r, box.t);
        pen.Line(r, box.t, r, b);
        pen.Line(r, b, box.l, b);
        pen.Line(box.l, b, box.l, box.t);
        return TRUE;
    });
}

// The ellipse inscribed in [l, r) x [t, b).
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        Box box = DeviceBox(context, left, top, right, bottom);
        DrawRowShape(context, box, [&](int y) {
            return EllipseRowSpan(box.l, box.t, box.r, box.b, y);
        });
        return TRUE;
    });
}

// A rectangle whose corners are quarters of an ellipse of ellipseWidth x ellipseHeight (cut to
// the rectangle); corners under two pixels make it a plain Rectangle.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        Box box = DeviceBox(context, left, top, right, bottom);
        int w = std::min(std::abs(ellipseWidth), box.r - box.l);
        int h = std::min(std::abs(ellipseHeight), box.b - box.t);
        if (w < 2 || h < 2)
            return Rectangle(dc, left, top, right, bottom);
        DrawRowShape(context, box, [&](int y) { return RoundRectRowSpan(box, w, h, y); });
        return TRUE;
    });
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return Guarded<int>(0, [&]() -> int {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        if (!context || !rect)
            return 0;
        std::optional<COLORREF> color;
        if (!BrushArgument(brush, &color))
            return 0;
        if (color)
            FillColor(*context, DeviceRect(*context, rect->left, rect->top, rect->right,
                                           rect->bottom),
                      *color);
        return 1;
    });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return Guarded<int>(0, [&]() -> int {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        if (!context || !rect)
            return 0;
        std::optional<COLORREF> color;
        if (!BrushArgument(brush, &color))
            return 0;
        if (!color || rect->right <= rect->left || rect->bottom <= rect->top)
            return 1;
        RegionData frame = DeviceRect(*context, rect->left, rect->top, rect->right, rect->bottom);
        RegionData inner = DeviceRect(*context, rect->left + 1, rect->top + 1, rect->right - 1,
                                      rect->bottom - 1);
        pixman_region32_subtract(frame.Get(), frame.Get(), inner.Get());
        FillColor(*context, frame, *color);
        return 1;
    });
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    if (!rect)
        return FALSE;
    return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                  DSTINVERT);
}
