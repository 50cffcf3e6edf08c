// Fixed sets of dictionary ids that select per-dictionary behaviour, and the range lists
// every per-dictionary table of the engine is written with.
#pragma once

#include <cstddef>
#include <cstdint>

// An inclusive range of dictionary ids; a single id has first == last.
struct DicIdRange {
    std::uint16_t first;
    std::uint16_t last;
};

// Inline and constexpr: the key builders' per-id tables are computed from these sets when
// the engine is compiled.
constexpr bool DicIdInRanges(std::uint32_t id, const DicIdRange* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (id >= ranges[i].first && id <= ranges[i].last)
            return true;
    }
    return false;
}

template <std::size_t N>
constexpr bool DicIdIn(std::uint32_t id, const DicIdRange (&ranges)[N]) {
    return DicIdInRanges(id, ranges, N);
}

// Each returns 1 when the dictionary id is in its set, else 0.
int DicIsScanVariantId(std::uint32_t id);     // variant choice of the scanning search
int DicIsTabKeyId(std::uint32_t id);          // ids whose key is the text after a tab
int DicIsKanaKeyId(std::uint32_t id);         // kana comparison key without kana folding
int DicIsAltFormVariantId(std::uint32_t id);  // compare without length marks
int DicIsChineseKeyId(std::uint32_t id);      // Chinese key builder
int DicUsesScanningSearch(std::uint32_t id);  // scanning search instead of the direct one
int DicIsPositionalId(std::uint32_t id);      // record found by position taken as it is
