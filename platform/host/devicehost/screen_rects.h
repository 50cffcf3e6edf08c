// Rectangle arithmetic of the compositors (panel and video layers), in screen pixels.
#pragma once

#include <windef.h>

#include <algorithm>

namespace nemar::host {

inline bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The common part of two rectangles; all zeros when they do not overlap.
inline RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

}  // namespace nemar::host
