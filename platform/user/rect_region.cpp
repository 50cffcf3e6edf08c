// RectRegion: union, subtraction and intersection over lists of disjoint rectangles.
#include "rect_region.h"

#include <algorithm>
#include <utility>

namespace nemar::user {

// Inverted rectangles count as empty too, which lets IntersectRects detect a miss from crossed
// edges.
bool RectEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that only touch do not meet: {0, 0, 5, 5} and {5, 0, 9, 5} give left 5 and right
    // 5. The zeros replace whatever crossed edges came out.
    return RectEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT OffsetRectBy(const RECT& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

namespace {

// Appends the parts of `from` outside `hole` (at most four bands) to out.
void AppendDifference(const RECT& from, const RECT& hole, std::vector<RECT>& out) {
    RECT cut = IntersectRects(from, hole);
    // With no overlap the rectangle passes through whole. It is appended untested, so callers must
    // not hand in an empty one if the list is to stay free of empties.
    if (RectEmpty(cut)) {
        out.push_back(from);
        return;
    }
    // The top and bottom bands take the full width, the side pieces just the height of the cut, so
    // corners are not covered twice. {0, 0, 10, 10} with the hole {3, 3, 6, 6} gives {0, 0, 10,
    // 3}, {0, 6, 10, 10}, {0, 3, 3, 6} and {6, 3, 10, 6}.
    if (from.top < cut.top)
        out.push_back({from.left, from.top, from.right, cut.top});
    if (cut.bottom < from.bottom)
        out.push_back({from.left, cut.bottom, from.right, from.bottom});
    if (from.left < cut.left)
        out.push_back({from.left, cut.top, cut.left, cut.bottom});
    if (cut.right < from.right)
        out.push_back({cut.right, cut.top, from.right, cut.bottom});
}

}  // namespace

RECT RectRegion::Bounds() const {
    if (m_rects.empty())
        return {0, 0, 0, 0};
    // Starts from a real rectangle, since starting from zeros would pull the point (0, 0) into the
    // box.
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void RectRegion::Add(const RECT& rect) {
    if (RectEmpty(rect))
        return;
    // Keep only the parts of the new rectangle that no existing one covers.
    std::vector<RECT> pieces{rect};
    // Each round cuts the surviving pieces by one more existing rectangle. If none survive, the
    // area was already covered and the list stays unchanged.
    for (const RECT& existing : m_rects) {
        std::vector<RECT> rest;
        for (const RECT& piece : pieces)
            AppendDifference(piece, existing, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void RectRegion::Add(const RectRegion& other) {
    for (const RECT& r : other.m_rects)
        Add(r);
}

// The pieces of a rectangle lie inside it, so the list stays disjoint. It can grow, though: a hole
// in the middle of one rectangle turns it into four.
void RectRegion::Subtract(const RECT& rect) {
    if (RectEmpty(rect) || m_rects.empty())
        return;
    std::vector<RECT> rest;
    rest.reserve(m_rects.size());
    for (const RECT& r : m_rects)
        AppendDifference(r, rect, rest);
    m_rects.swap(rest);
}

void RectRegion::Subtract(const RectRegion& other) {
    for (const RECT& r : other.m_rects)
        Subtract(r);
}

// An empty rect meets nothing and so clears the region.
void RectRegion::IntersectWith(const RECT& rect) {
    std::vector<RECT> kept;
    for (const RECT& r : m_rects) {
        RECT cut = IntersectRects(r, rect);
        if (!RectEmpty(cut))
            kept.push_back(cut);
    }
    m_rects.swap(kept);
}

void RectRegion::IntersectWith(const RectRegion& other) {
    // Pieces of disjoint rectangles intersected with disjoint rectangles stay disjoint.
    std::vector<RECT> kept;
    // Each pair that meets adds an entry, so the list can grow up to the product of both lengths.
    // An empty other region leaves this one empty.
    for (const RECT& a : m_rects) {
        for (const RECT& b : other.m_rects) {
            RECT cut = IntersectRects(a, b);
            if (!RectEmpty(cut))
                kept.push_back(cut);
        }
    }
    m_rects.swap(kept);
}

void RectRegion::Offset(int dx, int dy) {
    for (RECT& r : m_rects)
        r = OffsetRectBy(r, dx, dy);
}

// Right and bottom edges are outside, as in PtInRect, so a point on an edge shared by two
// rectangles belongs to just one.
bool RectRegion::Contains(POINT point) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const RECT& r) {
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    });
}

// The region's horizontal edges cut it into bands; each band keeps its covered x spans merged,
// and a band equal to the one right above it joins that one. The same area always gives the
// same short list, however many unions and subtractions split it.
void RectRegion::Coalesce() {
    std::vector<LONG> edges;
    for (const RECT& r : m_rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    // Sorted and without duplicates, neighbouring edges bound bands that no rectangle starts or
    // ends within. Each rectangle then either spans a band or misses it.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<RECT> banded;
    std::vector<std::pair<LONG, LONG>> above;
    std::size_t aboveFirst = 0;
    // Written as i + 1 < size because size - 1 would wrap around for an empty region.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const LONG top = edges[i], bottom = edges[i + 1];
        std::vector<std::pair<LONG, LONG>> spans;
        for (const RECT& r : m_rects)
            if (r.top <= top && r.bottom >= bottom)
                spans.emplace_back(r.left, r.right);
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<LONG, LONG>> merged;
        for (const auto& span : spans) {
            // The comparison includes equality, so touching spans join as well: (0, 5) and (5, 9)
            // become (0, 9).
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        // {0, 0, 10, 5} over {0, 5, 10, 9} has the span (0, 10) in both bands and ends as {0, 0,
        // 10, 9}. A gap leaves above empty, so equal bands on either side of it stay apart.
        const bool joinsAbove = !merged.empty() && merged == above && !banded.empty() &&
                                banded.back().bottom == top;
        if (joinsAbove) {
            // The entries from aboveFirst on are the last band written, so moving their bottoms
            // down extends that whole band in place.
            for (std::size_t k = aboveFirst; k < banded.size(); ++k)
                banded[k].bottom = bottom;
        } else {
            aboveFirst = banded.size();
            for (const auto& [left, right] : merged)
                banded.push_back({left, top, right, bottom});
        }
        above = std::move(merged);
    }
    m_rects.swap(banded);
}

void RectRegion::Simplify(std::size_t maxRects) {
    if (m_rects.size() > maxRects)
        Coalesce();
    // Tested again because banding may have been enough. The box is taken before assign replaces
    // the rectangles it is computed from.
    if (m_rects.size() > maxRects) {
        RECT bounds = Bounds();
        m_rects.assign(1, bounds);
    }
}

}  // namespace nemar::user
