// Allocation of a decoded picture, bounded by the component's size limits, and its parts.
#include "picture.h"

#include <algorithm>
#include <new>

namespace nemar::imaging {

// Gives a picture its zeroed pixel buffer, tests rectangles against its size and copies parts out
// of it. Cut allocates the result first, then copies row by row.
bool Picture::Allocate(UINT w, UINT h) {
    if (!WithinLimits(w, h))
        return false;
    try {
        // Width and height are set only after this succeeds, so a failed call leaves the old size
        // in place.
        pixels.assign(std::size_t(w) * h * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool Picture::Holds(const RECT& part) const {
    return RectWithin(part, width, height);
}

bool RectWithin(const RECT& part, UINT width, UINT height) {
    return part.left >= 0 && part.top >= 0 && part.right <= LONG(width) &&
           part.bottom <= LONG(height) && part.left < part.right && part.top < part.bottom;
}

std::optional<Picture> Cut(const Picture& picture, UINT left, UINT top, UINT width, UINT height) {
    Picture out;
    if (!out.Allocate(width, height))
        return std::nullopt;
    // Each row starts left * 4 bytes in, and out.Stride() bytes are copied; nothing here checks
    // the part against the source.
    for (UINT y = 0; y < height; ++y)
        std::copy_n(picture.Row(top + y) + std::size_t(left) * 4, out.Stride(), out.Row(y));
    return out;
}

}  // namespace nemar::imaging
