// The keys of the headword index and the search for one in a sub-table: the keys of query and
// record texts and their comparisons, the block by binary search over the block directory and
// the record by binary search over the block.
#include "engine/dic_block_search.h"

#include "engine/dic_collation.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_make_key.h"
#include "engine/dic_string.h"
#include "engine/dic_wide_string.h"

#include <cstring>

namespace {

// Dictionaries keyed by the marked letters after a tab share keys between headwords that the
// dictionary one id lower (keyed by the whole reading) tells apart: on a tie with a block's
// last headword that finer key decides whether the query lies beyond the block.
bool TieGoesOn(const DicKeyRules& rules, const void* text, const void* lastHeadword) {
    const std::uint32_t id = rules.id;
    if (id != 0x303 && id != 0x307 && id != 0x30D && id != 0x30F)
        return false;
    const DicKeyRules finer{rules.engine, rules.charset, rules.id - 1};
    DicKeyBuffer query;
    DicKeyBuffer last;
    DicBuildKey(finer, text, &query);
    DicBuildKey(finer, lastHeadword, &last);
    return DicCompareKeyBuffers(finer, query, last) > 0;
}

}  // namespace

std::uint32_t DicKeyLength(const DicKeyRules& rules, const DicKeyBuffer& b) {
    return rules.Wide() ? DicWcsLen(DicWideText(b)) : DicStrLen(DicByteText(b));
}

void DicCutKey(const DicKeyRules& rules, DicKeyBuffer& b, std::uint32_t units) {
    if (rules.Wide())
        DicWideText(b)[units] = 0;
    else
        DicByteText(b)[units] = 0;
}

void DicBuildKey(const DicKeyRules& rules, const void* text, DicKeyBuffer* key) {
    std::memset(key->bytes, 0, sizeof(key->bytes));
    if (rules.Wide())
        DicMakeKey(0, key->bytes, kDicKeyBufferUnits, text, rules.id, 0);
    else
        DicMakeKey(rules.charset, key->bytes, sizeof(key->bytes), text, rules.id, 0);
}

int DicCompareKeyBuffers(const DicKeyRules& rules, const DicKeyBuffer& a, const DicKeyBuffer& b) {
    return DicCompareKeys(a.bytes, b.bytes, rules.id, rules.Wide() ? 0 : 1,
                          rules.engine->codePageTable);
}

void DicCopyRecordText(const DicKeyRules& rules, const std::uint8_t* text, DicKeyBuffer* out) {
    std::memset(out->bytes, 0, sizeof(out->bytes));
    // At most 255 bytes (a UTF-16 record's length is even): a zero byte, or a zero unit, stays.
    std::memcpy(out->bytes, text, text[-1]);
    (void)rules;
}

int DicKeyPrefixCompare(const DicKeyRules& rules, const DicKeyBuffer& a, const DicKeyBuffer& b) {
    const std::uint32_t la = DicKeyLength(rules, a);
    const std::uint32_t lb = DicKeyLength(rules, b);
    if (la == lb)
        return DicCompareKeyBuffers(rules, a, b);
    DicKeyBuffer cut = la > lb ? a : b;
    DicCutKey(rules, cut, la > lb ? lb : la);
    return la > lb ? DicCompareKeyBuffers(rules, cut, b) : DicCompareKeyBuffers(rules, a, cut);
}

std::uint32_t DicCommonPrefixLength(const DicKeyRules& rules, const DicKeyBuffer& a,
                                    const DicKeyBuffer& b) {
    std::uint32_t i = 0;
    if (rules.Wide()) {
        while (i < kDicKeyBufferUnits && DicWideText(a)[i] != 0 &&
               DicWideText(a)[i] == DicWideText(b)[i])
            ++i;
    } else {
        while (i < sizeof(a.bytes) && a.bytes[i] != 0 && a.bytes[i] == b.bytes[i])
            ++i;
    }
    return i;
}

std::uint32_t DicFindBlock(const DicKeyRules& rules, const DicSubTable* sub, std::uint32_t blocks,
                           const void* text, const DicKeyBuffer& key) {
    std::uint32_t lo = 0;
    std::uint32_t hi = blocks - 1;
    DicKeyBuffer last;
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        DicBuildKey(rules, sub->pairs[mid].lastHeadword, &last);
        const int order = DicCompareKeyBuffers(rules, key, last);
        if (order < 0) {
            hi = mid;
        } else if (order > 0) {
            lo = mid + 1;
        } else if (!TieGoesOn(rules, text, sub->pairs[mid].lastHeadword)) {
            return mid;
        } else {
            ++lo;
        }
    }
    return hi;
}

std::uint32_t DicFindInBlock(const DicKeyRules& rules, const DicParsedBlock& block,
                             const DicKeyBuffer& key) {
    if (block.count == 0)
        return 0;
    std::int64_t lo = 0;
    std::int64_t hi = static_cast<std::int64_t>(block.count) - 1;
    DicKeyBuffer probe;
    while (lo <= hi) {
        const std::int64_t mid = (lo + hi) / 2;
        DicBuildKey(rules, block.records[mid], &probe);
        const int order = DicCompareKeyBuffers(rules, key, probe);
        if (order < 0) {
            hi = mid - 1;
        } else if (order > 0) {
            lo = mid + 1;
        } else {
            auto first = static_cast<std::uint32_t>(mid);
            while (first > 0) {
                DicBuildKey(rules, block.records[first - 1], &probe);
                if (DicCompareKeyBuffers(rules, key, probe) != 0)
                    break;
                --first;
            }
            return first;
        }
    }
    return lo <= static_cast<std::int64_t>(block.count) - 1 ? static_cast<std::uint32_t>(lo)
                                                            : block.count - 1;
}
