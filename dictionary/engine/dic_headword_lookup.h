// Finding a prepared query in the headword index of one sub-table: the block by binary search
// over the block directory, the record by binary search over the block, then the choice among
// headwords of equal key (the written form closest to the query) or of the nearest headword.
// Keys are built by DicMakeKey and ordered by DicCompareKeys for the dictionary id.
#pragma once

#include "engine/dic_headword_block.h"
#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicDatabase;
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

// The direct search (one block: exact key and variant choice, else the nearest headword) and
// the scanning search (blocks walked while their keys begin with the query's). Both fill the
// list's window. 0, 1000, or the block reader's codes.
DicStatus DicSearchDirect(DicEngine* engine, DicDatabase* db, std::uint32_t subTable,
                          std::uint32_t id, const void* query, DicResultList* list);
DicStatus DicSearchScanning(DicEngine* engine, DicDatabase* db, std::uint32_t subTable,
                            std::uint32_t id, const void* query, DicResultList* list);
