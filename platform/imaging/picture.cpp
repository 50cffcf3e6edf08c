// Allocation of a decoded picture, bounded by the component's size limits.
#include "picture.h"

#include <new>

namespace nemar::imaging {

bool Picture::Allocate(UINT w, UINT h) {
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || std::uint64_t(w) * h > kMaxPixels)
        return false;
    try {
        pixels.assign(std::size_t(w) * h * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace nemar::imaging
