// The records of a search result that cross the engine's interface: the 260-byte result entry
// (one headword of the index and its entry locator) and the caller-owned result list.
#pragma once

#include <cstdint>

// One headword of the index. Two records name the same entry when the low 24 bits of their
// locators (the entry number) are equal; bits 28 to 31 hold the entry category.
struct DicResultEntry {
    std::uint8_t headword[256];  // as stored: code-page bytes or UTF-16LE, zero-padded
    std::uint32_t locator;
};
static_assert(sizeof(DicResultEntry) == 260);

inline constexpr std::uint32_t kDicEntryNumberMask = 0x00FFFFFF;

// Owned and allocated by the caller.
struct DicResultList {
    DicResultEntry* entries;  // in: array of count records
    std::uint32_t count;      // in: capacity; out: records filled
    std::uint32_t current;    // out: index of the matched headword
    std::uint32_t found;      // out: 1 when the query was found as a headword
};
