// The choice among the records of one headword block: the nearest headword when the query's
// key is not there, the written form closest to the query among headwords of equal key, and
// the scanning search's walk over a block's records that begin with the query.
#include "engine/dic_headword_choice.h"

#include "engine/dic_alloc.h"
#include "engine/dic_cjk_keys.h"
#include "engine/dic_engine.h"
#include "engine/dic_id_sets.h"
#include "engine/dic_search.h"
#include "engine/dic_search_text.h"
#include "engine/dic_string.h"
#include "engine/dic_symbols.h"
#include "engine/dic_wide_string.h"

#include <cstring>

namespace {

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
        DicStripPunctuation16(DicWideText(*out), kDicKeyBufferUnits, DicWideText(in));
    else
        DicStripEscapesAndJoiners8(DicByteText(*out), sizeof(out->bytes), DicByteText(in));
}

// Capitals lowered in place: A to Z only (byte text steps over double-byte characters), or
// with the Latin-1 and Latin Extended-A capitals too.
void LowerAscii(const DicKeyRules& rules, DicKeyBuffer* b) {
    if (rules.Wide())
        DicWcsLowerAscii(DicWideText(*b));
    else
        DicStrLowerAscii(DicByteText(*b), rules.charset >= 4 ? 1 : 0);
}

void LowerLatin(const DicKeyRules& rules, DicKeyBuffer* b) {
    if (rules.Wide())
        DicWcsLowerLatin(DicWideText(*b));
    else
        DicStrLowerLatin1(DicByteText(*b));
}

// The record's core form: bracketed parts and what follows a comma removed, superscripts
// dropped. Byte text uses the byte search text; the Korean ids of the alternative-form group
// also drop the degree sign and the length mark and keep every escape.
void CoreForm(const DicKeyRules& rules, const DicKeyBuffer& in, DicKeyBuffer* out) {
    std::memset(out->bytes, 0, sizeof(out->bytes));
    if (!rules.Wide())
        DicSearchText8(DicByteText(*out), sizeof(out->bytes), DicByteText(in), 0,
                       rules.charset >= 4, 0);
    else if (DicIsAltFormVariantId(rules.id))
        DicSearchTextNoLengthMarks16(DicWideText(*out), kDicKeyBufferUnits, DicWideText(in), 0);
    else
        DicSearchText16(DicWideText(*out), kDicKeyBufferUnits, DicWideText(in), 0);
}

// The query with superscript and subscript digits spelled as their escapes (UTF-16 only).
void SpelledEscapes(const DicKeyBuffer& query, DicKeyBuffer* out) {
    std::uint32_t o = 0;
    for (const char16_t* p = DicWideText(query); *p != 0; ++p) {
        char16_t escape[8];
        if (DicEscapeFromChar(escape, *p)) {
            for (std::uint32_t i = 0; escape[i] != 0 && o + 1 < kDicKeyBufferUnits; ++i)
                DicWideText(*out)[o++] = escape[i];
        } else if (o + 1 < kDicKeyBufferUnits) {
            DicWideText(*out)[o++] = *p;
        }
    }
    DicWideText(*out)[o] = 0;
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
        DicStripEscapes8(DicByteText(*scratch), DicByteText(query), rules.charset >= 4 ? 1 : 0);
        return TextsEqual(rules, *scratch, text);
    }
    DicStripEscapes16(DicWideText(*scratch), DicWideText(query), 1);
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
        return rules.Wide() ? DicWideText(b)[i] : static_cast<unsigned char>(DicByteText(b)[i]);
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

// For byte dictionaries: a headword starting with a sign the query does not start with gives
// way to the next record.
std::uint32_t SkipSignedHeadword(const DicKeyRules& rules, const DicParsedBlock& block,
                                 std::uint32_t index, const DicKeyBuffer& query) {
    if (rules.Wide() || index + 1 >= block.count)
        return index;
    const auto* h = block.records[index];
    const auto* q = reinterpret_cast<const std::uint8_t*>(DicByteText(query));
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
    DicKanaKeyPlain(DicWideText(*key), kDicKeyBufferUnits, DicWideText(text));
}

// Special-key dictionaries: the record's punctuation-free form begins with the query's.
bool FormBeginsWithQuery(const DicKeyRules& rules, const DicKeyBuffer& query,
                         const DicKeyBuffer& text, Forms* f) {
    FreeForm(rules, query, &f->queryForm);
    FreeForm(rules, text, &f->recordForm);
    const std::uint32_t length = DicKeyLength(rules, f->queryForm);
    if (length > DicKeyLength(rules, f->recordForm))
        return false;
    DicCutKey(rules, f->recordForm, length);
    return TextsEqual(rules, f->queryForm, f->recordForm);
}

// Alternative headword matching: the query and the record's punctuation-free form agree once
// A to Z are lowered. The first such record becomes the choice (*chosen); when also the
// unfolded forms agree it is found. Returns true when the query with its phonetic small
// capitals folded spells the record's text exactly (the scan ends there).
bool AlternativeMatch(const DicKeyRules& rules, const DicKeyBuffer& query, std::uint32_t i,
                      Forms* f, bool* chosen, DicHeadwordChoice* choice) {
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
            *choice = DicHeadwordChoice{i, 1, 0};
        return false;
    }
    if (!rules.Wide())
        return false;
    DicFoldSmallCapitals(DicWideText(f->queryForm), DicWideText(query), 0);
    return TextsEqual(rules, f->queryForm, f->text);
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

}  // namespace

DicStatus DicChooseNearest(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                           const DicKeyBuffer& query, DicHeadwordChoice* choice) {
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

DicStatus DicChooseVariant(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                           const DicKeyBuffer& query, bool alternative, DicHeadwordChoice* choice) {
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
                *choice = DicHeadwordChoice{i, 1, 0};
                break;
            }
        } else {
            if (TextsEqual(rules, f->text, query)) {
                *choice = DicHeadwordChoice{i, 1, 0};
                break;
            }
            if (alternative && AlternativeMatch(rules, query, i, f, &formChosen, choice)) {
                *choice = DicHeadwordChoice{i, 1, 0};
                break;
            }
        }
        if (RewrittenQueryMatches(rules, query, f->text, &f->queryForm)) {
            *choice = DicHeadwordChoice{i, 1, 0};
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

DicStatus DicScanVariants(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                          const DicKeyBuffer& query, DicHeadwordChoice* choice) {
    *choice = DicHeadwordChoice{m, 0, 0};
    Forms* f = AllocForms(rules.engine);
    if (f == nullptr)
        return kDicErrNoMemory;
    DicBuildKey(rules, DicByteText(query), &f->query);
    bool formChosen = false;
    for (std::uint32_t i = m; i < block.count; ++i) {
        ScanKey(rules, block.records[i], &f->recordForm, &f->record);
        if (DicKeyPrefixCompare(rules, f->query, f->record) < 0) {
            choice->stop = -1;
            break;
        }
        DicCopyRecordText(rules, block.records[i], &f->text);
        if (TextsEqual(rules, f->text, query)) {
            *choice = DicHeadwordChoice{i, 1, 1};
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
                *choice = DicHeadwordChoice{i, 1, 1};
                break;
            }
            if (DicKeyPrefixCompare(rules, f->queryForm, f->recordForm) == 0) {
                *choice = DicHeadwordChoice{i, 0, 1};
                break;
            }
        } else if (TextsEqual(rules, f->queryForm, f->recordForm)) {
            *choice = DicHeadwordChoice{i, 1, 1};
            break;
        }
        if (RewrittenQueryMatches(rules, query, f->text, &f->queryForm)) {
            *choice = DicHeadwordChoice{i, 1, 1};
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
