// Range tables of the folding routines: each row gives the ASCII replacement of an inclusive
// range of characters. Rows are sorted by their first character and do not overlap, so one
// binary search finds a character's row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

struct DicFoldRange {
    std::uint16_t first;
    std::uint16_t last;
    const char* text;
};

// The row holding c, or null.
template <std::size_t N>
constexpr const DicFoldRange* DicFindFoldRange(const DicFoldRange (&rows)[N], std::uint16_t c) {
    const DicFoldRange* row = std::upper_bound(
        std::begin(rows), std::end(rows), c,
        [](std::uint16_t value, const DicFoldRange& r) { return value < r.first; });
    if (row == std::begin(rows))
        return nullptr;
    --row;
    return c <= row->last ? row : nullptr;
}

// Writes text (ASCII) and a terminator into out.
inline char16_t* DicWriteFold(char16_t* out, const char* text) {
    std::uint32_t i = 0;
    for (; text != nullptr && text[i] != 0; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
    return out;
}

// The replacement of c from rows, or nothing when no row holds c.
template <std::size_t N>
char16_t* DicFoldByTable(char16_t* out, const DicFoldRange (&rows)[N], std::uint16_t c) {
    const DicFoldRange* row = DicFindFoldRange(rows, c);
    return DicWriteFold(out, row != nullptr ? row->text : nullptr);
}

// True when rows are sorted and disjoint; each table is checked at compile time.
template <std::size_t N>
constexpr bool DicFoldRowsOrdered(const DicFoldRange (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].first > rows[i].last)
            return false;
        if (i > 0 && rows[i].first <= rows[i - 1].last)
            return false;
    }
    return true;
}
