// A region as a short list of disjoint rectangles: a window's update region, its paint clip and
// the visible part of it that a DC may draw into. Windows have few children and programs few
// invalidations between two paints, so plain lists are small; GDI's clip regions (pixman) are a
// separate thing and never meet this type.
#pragma once

#include <windef.h>

#include <vector>

namespace nemar::user {

bool RectEmpty(const RECT& rect);
RECT IntersectRects(const RECT& a, const RECT& b);  // empty (0,0,0,0) when they do not meet
RECT OffsetRectBy(const RECT& rect, int dx, int dy);

class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const RECT& rect) { Add(rect); }

    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;

    void Clear() { m_rects.clear(); }
    void Add(const RECT& rect);          // union
    void Add(const RectRegion& other);
    void Subtract(const RECT& rect);
    void Subtract(const RectRegion& other);
    void IntersectWith(const RECT& rect);
    void IntersectWith(const RectRegion& other);
    void Offset(int dx, int dy);
    bool Contains(POINT point) const;

    // Once the list grows past maxRects it is rewritten in merged bands (the same area); only
    // when that is still too long does it become its bounding box. The box is only for regions
    // where covering a little more is harmless (an update region: painting more than needed is
    // fine), and banding first keeps a hole a window keeps out of its update region out of it.
    void Simplify(std::size_t maxRects);
    // Rewrites the list as merged y-x bands covering the same area.
    void Coalesce();

private:
    std::vector<RECT> m_rects;  // disjoint, none empty
};

}  // namespace nemar::user
