// Copying filter and pin names into their fixed-size arrays (MAX_FILTER_NAME, MAX_PIN_NAME).
#pragma once

#include <windef.h>

#include <cstddef>

namespace nemar::dshow {

// Copies as much of source as fits with its terminator; null copies as empty.
inline void CopyBoundedName(WCHAR* target, std::size_t capacity, const WCHAR* source) {
    std::size_t i = 0;
    for (; source && source[i] && i + 1 < capacity; ++i)
        target[i] = source[i];
    target[i] = 0;
}

}  // namespace nemar::dshow
