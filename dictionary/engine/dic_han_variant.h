// Traditional-to-simplified Han forms for the Han-mixed key. The pairs are generated at build
// time from the Unihan variant data (kSimplifiedVariant) by dictionary/generate/han_variants.py
// and compiled into the engine, sorted by the traditional form.
#pragma once

#include <cstddef>
#include <cstdint>

struct DicHanPair {
    std::uint16_t traditional;
    std::uint16_t simplified;
};

extern const DicHanPair kDicHanPairs[];
extern const std::size_t kDicHanPairCount;

// The simplified form of c, or c when the table has no pair for it.
std::uint16_t DicHanVariant(std::uint16_t c);
