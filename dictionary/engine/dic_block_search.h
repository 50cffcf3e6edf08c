// The keys of the headword index and the search for one in a sub-table: the block by binary
// search over the block directory, the record by binary search over the block. Keys are built
// by DicMakeKey and ordered by DicCompareKeys for the dictionary id. The choice among the
// records found is dic_headword_choice.h's; the two searches that use both are in
// dic_search_modes.h.
#pragma once

#include "engine/dic_headword_block.h"
#include "engine/dic_types.h"

struct DicEngine;
struct DicSubTable;

// Keys of one dictionary: text form (UTF-16 for charset 0), rules by id, the engine's code
// page 949 table for the Korean byte order.
struct DicKeyRules {
    DicEngine* engine;
    std::uint32_t charset;
    std::uint32_t id;

    bool Wide() const { return charset == 0; }
};

// A key or text in either form: 256 bytes.
struct alignas(char16_t) DicKeyBuffer {
    unsigned char bytes[256];
};

// The buffer's text as UTF-16 units or as bytes, its room in UTF-16 units, its length in units
// of its form, and the text cut to a length.
inline constexpr std::uint32_t kDicKeyBufferUnits = sizeof(DicKeyBuffer) / 2;
inline const char16_t* DicWideText(const DicKeyBuffer& b) {
    return reinterpret_cast<const char16_t*>(b.bytes);
}
inline char16_t* DicWideText(DicKeyBuffer& b) {
    return reinterpret_cast<char16_t*>(b.bytes);
}
inline const char* DicByteText(const DicKeyBuffer& b) {
    return reinterpret_cast<const char*>(b.bytes);
}
inline char* DicByteText(DicKeyBuffer& b) {
    return reinterpret_cast<char*>(b.bytes);
}
std::uint32_t DicKeyLength(const DicKeyRules& rules, const DicKeyBuffer& b);
void DicCutKey(const DicKeyRules& rules, DicKeyBuffer& b, std::uint32_t units);

void DicBuildKey(const DicKeyRules& rules, const void* text, DicKeyBuffer* key);
int DicCompareKeyBuffers(const DicKeyRules& rules, const DicKeyBuffer& a, const DicKeyBuffer& b);
// A record's text copied into an aligned buffer (UTF-16 records lie at odd addresses).
void DicCopyRecordText(const DicKeyRules& rules, const std::uint8_t* text, DicKeyBuffer* out);

// Comparison of two keys after the longer is cut to the length of the shorter: 0 when one
// is a prefix of the other.
int DicKeyPrefixCompare(const DicKeyRules& rules, const DicKeyBuffer& a, const DicKeyBuffer& b);
// Leading characters the two keys share.
std::uint32_t DicCommonPrefixLength(const DicKeyRules& rules, const DicKeyBuffer& a,
                                    const DicKeyBuffer& b);

// The first block whose last headword is not below key (the key of text); the last block for
// a key beyond all. For the ids keyed by the marked letters after a tab (0x303, 0x307, 0x30D,
// 0x30F) a tie with a block's last headword is decided by the keys of the id one lower.
// blocks >= 1.
std::uint32_t DicFindBlock(const DicKeyRules& rules, const DicSubTable* sub, std::uint32_t blocks,
                           const void* text, const DicKeyBuffer& key);
// The first record whose key equals the key, else the first greater one (at most n - 1).
std::uint32_t DicFindInBlock(const DicKeyRules& rules, const DicParsedBlock& block,
                             const DicKeyBuffer& key);
