// Binary search over the generated Han pairs.
#include "engine/dic_han_variant.h"

#include <algorithm>

// Binary-searches pairs that must be sorted by traditional form; the end test comes before reading
// the row, and a miss returns c.
std::uint16_t DicHanVariant(std::uint16_t c) {
    const DicHanPair* end = kDicHanPairs + kDicHanPairCount;
    const DicHanPair* row = std::lower_bound(
        kDicHanPairs, end, c,
        [](const DicHanPair& pair, std::uint16_t value) { return pair.traditional < value; });
    return (row != end && row->traditional == c) ? row->simplified : c;
}
