// The position-by-position walk of the collation orders: each order gives only its comparison
// of two characters; the walk ends at the first difference or when a key ends (the shorter key
// is the smaller).
#pragma once

#include <cstdint>

template <typename Char, typename CompareChars>
int DicCollateWalk(const Char* a, const Char* b, CompareChars compare) {
    for (;; ++a, ++b) {
        if (*a == Char(0) || *b == Char(0))
            return *a != Char(0) ? 1 : (*b != Char(0) ? -1 : 0);
        if (const int result = compare(*a, *b))
            return result;
    }
}

inline int DicSign(std::int64_t value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}
