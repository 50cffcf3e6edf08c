// Block and record search, the nearest-headword and variant choices, and the two search modes.
#include "engine/dic_headword_lookup.h"

#include "engine/dic_alloc.h"
#include "engine/dic_cjk_keys.h"
#include "engine/dic_collation.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_id_sets.h"
#include "engine/dic_make_key.h"
#include "engine/dic_search.h"
#include "engine/dic_search_text.h"
#include "engine/dic_search_window.h"
#include "engine/dic_string.h"
#include "engine/dic_symbols.h"
#include "engine/dic_wide_string.h"

#include <cstring>

namespace {

constexpr std::uint32_t kUnits = sizeof(DicKeyBuffer) / 2;

const char16_t* W(const DicKeyBuffer& b) { return reinterpret_cast<const char16_t*>(b.bytes); }
char16_t* W(DicKeyBuffer& b) { return reinterpret_cast<char16_t*>(b.bytes); }
const char* N(const DicKeyBuffer& b) { return reinterpret_cast<const char*>(b.bytes); }
char* N(DicKeyBuffer& b) { return reinterpret_cast<char*>(b.bytes); }

std::uint32_t Units(const DicKeyRules& rules, const DicKeyBuffer& b) {
    return rules.Wide() ? DicWcsLen(W(b)) : DicStrLen(N(b));
}

void Cut(const DicKeyRules& rules, DicKeyBuffer& b, std::uint32_t units) {
    if (rules.Wide())
        W(b)[units] = 0;
    else
        N(b)[units] = 0;
}

void CopyQuery(const DicKeyRules& rules, const void* query, DicKeyBuffer* out) {
    std::memset(out->bytes, 0, sizeof(out->bytes));
    if (rules.Wide())
        DicWcsCopyN(W(*out), static_cast<const char16_t*>(query), kUnits - 1);
    else
        DicStrCopyN(N(*out), static_cast<const char*>(query), sizeof(out->bytes) - 1);
}

// Scratch text forms of the variant choices, allocated through the host.
struct Forms {
    DicKeyBuffer query;      // the query as a key (or the special key)
    DicKeyBuffer record;     // the record's key
    DicKeyBuffer text;       // the record's text
    DicKeyBuffer queryForm;  // the query reduced
    DicKeyBuffer recordForm;
    DicKeyBuffer lowQuery;  // the reduced forms with capitals lowered
    DicKeyBuffer lowRecord;
};

Forms* AllocForms(DicEngine* engine) {
    return static_cast<Forms*>(DicAlloc(engine->host.malloc, sizeof(Forms), kDicSiteReadBuffer));
}

// Punctuation-free form: in byte text without escapes, '-', ' ' and '_'; in UTF-16 the text
// up to a ',' or '|' without blanks, joiners, superscript digits and punctuation.
void FreeForm(const DicKeyRules& rules, const DicKeyBuffer& in, DicKeyBuffer* out) {
    std::memset(out->bytes, 0, sizeof(out->bytes));
    if (rules.Wide())
        DicStripPunctuation16(W(*out), kUnits, W(in));
    else
        DicStripEscapesAndJoiners8(N(*out), sizeof(out->bytes), N(in));
}

// Capitals lowered in place: A to Z only (byte text steps over double-byte characters), or
// with the Latin-1 and Latin Extended-A capitals too.
void LowerAscii(const DicKeyRules& rules, DicKeyBuffer* b) {
    if (rules.Wide())
        DicWcsLowerAscii(W(*b));
    else
        DicStrLowerAscii(N(*b), rules.charset >= 4 ? 1 : 0);
}

void LowerLatin(const DicKeyRules& rules, DicKeyBuffer* b) {
    if (rules.Wide())
        DicWcsLowerLatin(W(*b));
    else
        DicStrLowerLatin1(N(*b));
}

// The record's core form: bracketed parts and what follows a comma removed, superscripts
// dropped. Byte text uses the byte search text; the Korean ids of the alternative-form group
// also drop the degree sign and the length mark and keep every escape.
void CoreForm(const DicKeyRules& rules, const DicKeyBuffer& in, DicKeyBuffer* out) {
    std::memset(out->bytes, 0, sizeof(out->bytes));
    if (!rules.Wide())
        DicSearchText8(N(*out), sizeof(out->bytes), N(in), 0, rules.charset >= 4, 0);
    else if (DicIsAltFormVariantId(rules.id))
        DicSearchTextNoLengthMarks16(W(*out), kUnits, W(in), 0);
    else
        DicSearchText16(W(*out), kUnits, W(in), 0);
}

// The query with superscript and subscript digits spelled as their escapes (UTF-16 only).
void SpelledEscapes(const DicKeyBuffer& query, DicKeyBuffer* out) {
    std::uint32_t o = 0;
    for (const char16_t* p = W(query); *p != 0; ++p) {
        char16_t escape[8];
        if (DicEscapeFromChar(escape, *p)) {
            for (std::uint32_t i = 0; escape[i] != 0 && o + 1 < kUnits; ++i)
                W(*out)[o++] = escape[i];
        } else if (o + 1 < kUnits) {
            W(*out)[o++] = *p;
        }
    }
    W(*out)[o] = 0;
}

bool TextsEqual(const DicKeyRules& rules, const DicKeyBuffer& a, const DicKeyBuffer& b) {
    return DicCompareKeyBuffers(rules, a, b) == 0;
}

// The query with its escapes rewritten equals the record's text: UTF-16 queries first with the
// escapes dropped (digit escapes become the Unicode digits), then with the Unicode digits
// spelled as escapes; byte queries with their escapes dropped (digit escapes stay).
bool RewrittenQueryMatches(const DicKeyRules& rules, const DicKeyBuffer& query,
                           const DicKeyBuffer& text, DicKeyBuffer* scratch) {
    std::memset(scratch->bytes, 0, sizeof(scratch->bytes));
    if (!rules.Wide()) {
        DicStripEscapes8(N(*scratch), N(query), rules.charset >= 4 ? 1 : 0);
        return TextsEqual(rules, *scratch, text);
    }
    DicStripEscapes16(W(*scratch), W(query), 1);
    if (TextsEqual(rules, *scratch, text))
        return true;
    SpelledEscapes(query, scratch);
    return TextsEqual(rules, *scratch, text);
}

// Query characters matched from the start against the core, a space after a matched
// character skipped on either side.
std::uint32_t MatchedFromStart(const DicKeyRules& rules, const DicKeyBuffer& query,
                               const DicKeyBuffer& core) {
    auto unit = [&](const DicKeyBuffer& b, std::uint32_t i) -> std::uint32_t {
        return rules.Wide() ? W(b)[i] : static_cast<unsigned char>(N(b)[i]);
    };
    std::uint32_t q = 0;
    std::uint32_t c = 0;
    std::uint32_t matched = 0;
    while (unit(query, q) != 0 && unit(core, c) != 0 && unit(query, q) == unit(core, c)) {
        ++q;
        ++c;
        ++matched;
        if (unit(query, q) == ' ')
            ++q;
        if (unit(core, c) == ' ')
            ++c;
    }
    return matched;
}

struct Choice {
    std::uint32_t index;
    std::uint32_t found = 0;
    int stop = 0;
};

DicStatus ChooseNearest(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                        const DicKeyBuffer& query, Choice* choice) {
    choice->index = m;
    if (m == 0)
        return kDicOk;
    DicKeyBuffer atM;
    DicKeyBuffer before;
    DicBuildKey(rules, block.records[m], &atM);
    if (DicCompareKeyBuffers(rules, query, atM) == 0)
        return kDicOk;
    DicBuildKey(rules, block.records[m - 1], &before);
    const std::uint32_t withBefore = DicCommonPrefixLength(rules, query, before);
    const std::uint32_t withM = DicCommonPrefixLength(rules, query, atM);
    if (DicCompareKeyBuffers(rules, before, atM) != 0) {
        const bool mRelated = DicKeyPrefixCompare(rules, query, atM) == 0;
        const bool beforeUnrelated = DicKeyPrefixCompare(rules, query, before) != 0;
        if (!mRelated && !(beforeUnrelated && withM >= withBefore))
            choice->index = m - 1;
    } else if (m + 1 != block.count) {
        choice->index = m - 1;
    }
    return kDicOk;
}

// For byte dictionaries: a headword starting with a sign the query does not start with gives
// way to the next record.
std::uint32_t SkipSignedHeadword(const DicKeyRules& rules, const DicParsedBlock& block,
                                 std::uint32_t index, const DicKeyBuffer& query) {
    if (rules.Wide() || index + 1 >= block.count)
        return index;
    const auto* h = block.records[index];
    const auto* q = reinterpret_cast<const std::uint8_t*>(N(query));
    if ((h[0] == 0x40 || h[0] == 0x24) && q[0] != h[0])
        return index + 1;
    if (rules.charset == 5 || rules.charset == 6)
        return index;
    const bool tilde = (h[0] == 0xA1 && h[1] == 0xCC) || (h[0] == 0xA8 && h[1] == 0xCF);
    if (tilde && q[0] != h[0] && q[1] != h[1])
        return index + 1;
    if (h[0] == 0xA3 && h[1] == 0xC0 && q[0] != 0xA3 && q[0] != 0x40 && q[1] != 0xC0)
        return index + 1;
    return index;
}

// The kana dictionaries choose among equal keys by the kana key without kana folding, so that
// voiced and plain kana (and small and large ones) tell their headwords apart.
bool UsesSpecialKey(const DicKeyRules& rules) {
    return rules.Wide() && DicIsKanaKeyId(rules.id);
}

void VariantKey(const DicKeyRules& rules, const DicKeyBuffer& text, DicKeyBuffer* key) {
    if (!UsesSpecialKey(rules)) {
        DicBuildKey(rules, text.bytes, key);
        return;
    }
    std::memset(key->bytes, 0, sizeof(key->bytes));
    DicKanaKeyPlain(W(*key), kUnits, W(text));
}

// Special-key dictionaries: the record's punctuation-free form begins with the query's.
bool FormBeginsWithQuery(const DicKeyRules& rules, const DicKeyBuffer& query,
                         const DicKeyBuffer& text, Forms* f) {
    FreeForm(rules, query, &f->queryForm);
    FreeForm(rules, text, &f->recordForm);
    const std::uint32_t length = Units(rules, f->queryForm);
    if (length > Units(rules, f->recordForm))
        return false;
    Cut(rules, f->recordForm, length);
    return TextsEqual(rules, f->queryForm, f->recordForm);
}

// Alternative headword matching: the query and the record's punctuation-free form agree once
// A to Z are lowered. The first such record becomes the choice (*chosen); when also the
// unfolded forms agree it is found. Returns true when the query with its phonetic small
// capitals folded spells the record's text exactly (the scan ends there).
bool AlternativeMatch(const DicKeyRules& rules, const DicKeyBuffer& query, std::uint32_t i,
                      Forms* f, bool* chosen, Choice* choice) {
    FreeForm(rules, query, &f->queryForm);
    FreeForm(rules, f->text, &f->recordForm);
    f->lowQuery = f->queryForm;
    f->lowRecord = f->recordForm;
    LowerAscii(rules, &f->lowQuery);
    LowerAscii(rules, &f->lowRecord);
    if (TextsEqual(rules, f->lowQuery, f->lowRecord)) {
        if (!*chosen)
            choice->index = i;
        *chosen = true;
        if (choice->found == 0 && TextsEqual(rules, f->queryForm, f->recordForm))
            *choice = Choice{i, 1, 0};
        return false;
    }
    if (!rules.Wide())
        return false;
    DicFoldSmallCapitals(W(f->queryForm), W(query), 0);
    return TextsEqual(rules, f->queryForm, f->text);
}

DicStatus ChooseVariant(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                        const DicKeyBuffer& query, bool alternative, Choice* choice) {
    choice->index = m;
    Forms* f = AllocForms(rules.engine);
    if (f == nullptr)
        return kDicErrNoMemory;
    const bool special = UsesSpecialKey(rules);
    VariantKey(rules, query, &f->query);
    bool equalSeen = false;
    bool formChosen = false;
    std::uint32_t bestPrefix = 0;
    for (std::uint32_t i = m; i < block.count; ++i) {
        DicCopyRecordText(rules, block.records[i], &f->text);
        VariantKey(rules, f->text, &f->record);
        const int order = DicCompareKeyBuffers(rules, f->query, f->record);
        if (order < 0) {
            if (!equalSeen)
                choice->index = i;
            break;
        }
        equalSeen = equalSeen || order == 0;
        if (special) {
            if (FormBeginsWithQuery(rules, query, f->text, f)) {
                *choice = Choice{i, 1, 0};
                break;
            }
        } else {
            if (TextsEqual(rules, f->text, query)) {
                *choice = Choice{i, 1, 0};
                break;
            }
            if (alternative && AlternativeMatch(rules, query, i, f, &formChosen, choice)) {
                *choice = Choice{i, 1, 0};
                break;
            }
        }
        if (RewrittenQueryMatches(rules, query, f->text, &f->queryForm)) {
            *choice = Choice{i, 1, 0};
            break;
        }
        if (formChosen)
            continue;
        if (special) {
            // The first record of the query's own special key.
            if (order == 0) {
                choice->index = i;
                formChosen = true;
            }
            continue;
        }
        CoreForm(rules, f->text, &f->recordForm);
        if (TextsEqual(rules, f->recordForm, query)) {
            choice->index = i;
            formChosen = true;
            continue;
        }
        const std::uint32_t matched = MatchedFromStart(rules, query, f->recordForm);
        if (matched > bestPrefix) {
            bestPrefix = matched;
            choice->index = i;
        }
    }
    DicFreeAs(rules.engine->host.free, f);
    choice->index = SkipSignedHeadword(rules, block, choice->index, query);
    return kDicOk;
}

// Dictionaries whose stored headwords are keyed as a query would be: leading characters that
// cannot start a query are skipped before the key is made.
void ScanKey(const DicKeyRules& rules, const std::uint8_t* text, DicKeyBuffer* scratch,
             DicKeyBuffer* key) {
    if (!DicIsScanVariantId(rules.id)) {
        DicBuildKey(rules, text, key);
        return;
    }
    DicPrepareQuery(rules, text, scratch);
    DicBuildKey(rules, scratch->bytes, key);
}

DicStatus ScanVariants(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                       const DicKeyBuffer& query, Choice* choice) {
    *choice = Choice{m, 0, 0};
    Forms* f = AllocForms(rules.engine);
    if (f == nullptr)
        return kDicErrNoMemory;
    DicBuildKey(rules, N(query), &f->query);
    bool formChosen = false;
    for (std::uint32_t i = m; i < block.count; ++i) {
        ScanKey(rules, block.records[i], &f->recordForm, &f->record);
        if (DicKeyPrefixCompare(rules, f->query, f->record) < 0) {
            choice->stop = -1;
            break;
        }
        DicCopyRecordText(rules, block.records[i], &f->text);
        if (TextsEqual(rules, f->text, query)) {
            *choice = Choice{i, 1, 1};
            break;
        }
        FreeForm(rules, query, &f->queryForm);
        FreeForm(rules, f->text, &f->recordForm);
        f->lowQuery = f->queryForm;
        f->lowRecord = f->recordForm;
        LowerLatin(rules, &f->lowQuery);
        LowerLatin(rules, &f->lowRecord);
        if (DicKeyPrefixCompare(rules, f->lowQuery, f->lowRecord) == 0) {
            if (!formChosen)
                choice->index = i;
            formChosen = true;
            if (TextsEqual(rules, f->queryForm, f->recordForm)) {
                *choice = Choice{i, 1, 1};
                break;
            }
            if (DicKeyPrefixCompare(rules, f->queryForm, f->recordForm) == 0) {
                *choice = Choice{i, 0, 1};
                break;
            }
        } else if (TextsEqual(rules, f->queryForm, f->recordForm)) {
            *choice = Choice{i, 1, 1};
            break;
        }
        if (RewrittenQueryMatches(rules, query, f->text, &f->queryForm)) {
            *choice = Choice{i, 1, 1};
            break;
        }
        if (!formChosen) {
            CoreForm(rules, f->text, &f->recordForm);
            if (TextsEqual(rules, f->recordForm, query)) {
                choice->index = i;
                formChosen = true;
            }
        }
    }
    DicFreeAs(rules.engine->host.free, f);
    return kDicOk;
}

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

const DicSubTable* SubTableOf(const DicDatabase* db, std::uint32_t index) {
    return index < db->subTableCount ? db->subTables[index] : nullptr;
}

void EmptyList(DicResultList* list) {
    list->count = 0;
    list->current = 0;
}

}  // namespace

void DicBuildKey(const DicKeyRules& rules, const void* text, DicKeyBuffer* key) {
    std::memset(key->bytes, 0, sizeof(key->bytes));
    if (rules.Wide())
        DicMakeKey(0, key->bytes, kUnits, text, rules.id, 0);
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
    const std::uint32_t la = Units(rules, a);
    const std::uint32_t lb = Units(rules, b);
    if (la == lb)
        return DicCompareKeyBuffers(rules, a, b);
    DicKeyBuffer cut = la > lb ? a : b;
    Cut(rules, cut, la > lb ? lb : la);
    return la > lb ? DicCompareKeyBuffers(rules, cut, b) : DicCompareKeyBuffers(rules, a, cut);
}

std::uint32_t DicCommonPrefixLength(const DicKeyRules& rules, const DicKeyBuffer& a,
                                    const DicKeyBuffer& b) {
    std::uint32_t i = 0;
    if (rules.Wide()) {
        while (i < kUnits && W(a)[i] != 0 && W(a)[i] == W(b)[i])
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

namespace {

// What both lookups start from: the sub-table and its block count, the query copied and keyed
// by the id's rules, and the block the key falls in.
struct LookupStart {
    DicKeyRules rules;
    const DicSubTable* sub = nullptr;
    std::uint32_t blocks = 0;
    DicKeyBuffer text;
    DicKeyBuffer key;
    std::uint32_t block = 0;
};

// False, with the list emptied, when the dictionary has no headword blocks to look in.
bool StartLookup(DicDatabase* db, std::uint32_t subTable, const void* query,
                 DicResultList* list, LookupStart* start) {
    list->current = 0;
    list->found = 0;
    start->sub = SubTableOf(db, subTable);
    start->blocks = DicBlockCount(db, start->sub);
    if (start->blocks == 0 || db->hasWordIndex) {
        EmptyList(list);
        return false;
    }
    CopyQuery(start->rules, query, &start->text);
    DicBuildKey(start->rules, start->text.bytes, &start->key);
    start->block =
        DicFindBlock(start->rules, start->sub, start->blocks, start->text.bytes, start->key);
    return true;
}

}  // namespace

DicStatus DicSearchDirect(DicEngine* engine, DicDatabase* db, std::uint32_t subTable,
                          std::uint32_t id, const void* query, DicResultList* list) {
    LookupStart start{{engine, db->charset, id}};
    if (!StartLookup(db, subTable, query, list, &start))
        return kDicOk;
    const DicKeyRules& rules = start.rules;
    const DicSubTable* sub = start.sub;
    const DicKeyBuffer& text = start.text;
    const DicKeyBuffer& key = start.key;
    const std::uint32_t b = start.block;
    DicParsedBlock block{};
    if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, b, &block))
        return status;
    Choice choice{DicFindInBlock(rules, block, key)};
    DicStatus status = kDicOk;
    if (block.count > 0 && !DicIsPositionalId(id)) {
        DicKeyBuffer atM;
        DicBuildKey(rules, block.records[choice.index], &atM);
        if (DicCompareKeyBuffers(rules, key, atM) != 0)
            status = ChooseNearest(rules, block, choice.index, key, &choice);
        else
            status = ChooseVariant(rules, block, choice.index, text, db->attribute[2] == 2, &choice);
    }
    if (status == kDicOk)
        status = DicFillWindow(engine, db, sub, block, b, choice.index, list);
    if (status == kDicOk)
        list->found = choice.found;
    DicFreeParsedBlock(engine, &block);
    return status;
}

DicStatus DicSearchScanning(DicEngine* engine, DicDatabase* db, std::uint32_t subTable,
                            std::uint32_t id, const void* query, DicResultList* list) {
    LookupStart start{{engine, db->charset, id}};
    if (!StartLookup(db, subTable, query, list, &start))
        return kDicOk;
    const DicKeyRules& rules = start.rules;
    const DicSubTable* sub = start.sub;
    const std::uint32_t blocks = start.blocks;
    const DicKeyBuffer& text = start.text;
    const DicKeyBuffer& key = start.key;
    const std::uint32_t first = start.block;
    std::uint32_t fallbackBlock = first;
    std::uint32_t fallbackRecord = 0;
    DicParsedBlock block{};
    Choice choice{0};
    std::uint32_t b = first;
    for (; b < blocks; ++b) {
        if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, b, &block))
            return status;
        if (block.count > 0) {
            const std::uint32_t m = DicFindInBlock(rules, block, key);
            if (DicStatus status = ScanVariants(rules, block, m, text, &choice)) {
                DicFreeParsedBlock(engine, &block);
                return status;
            }
            if (choice.stop != 0)
                break;
            if (choice.index > 0 || (b == 0 && choice.index == 0)) {
                fallbackBlock = b;
                fallbackRecord = choice.index;
            }
        }
        if (b + 1 < blocks)
            DicFreeParsedBlock(engine, &block);
    }
    if (b == blocks)
        b = blocks - 1;
    DicStatus status = kDicOk;
    if (choice.stop == 1) {
        status = DicFillWindow(engine, db, sub, block, b, choice.index, list);
        if (status == kDicOk)
            list->found = choice.found;
    } else if (fallbackBlock != b) {
        DicFreeParsedBlock(engine, &block);
        status = DicReadHeadwordBlock(engine, db, sub, fallbackBlock, &block);
        if (status == kDicOk)
            status = DicFillWindow(engine, db, sub, block, fallbackBlock, fallbackRecord, list);
    } else {
        status = DicFillWindow(engine, db, sub, block, b, choice.index, list);
    }
    DicFreeParsedBlock(engine, &block);
    return status;
}
