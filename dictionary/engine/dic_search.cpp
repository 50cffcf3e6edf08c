// DicSearch and the query preparation.
#include "engine/dic_search.h"

#include "engine/dic_char_class.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_headword_rules.h"
#include "engine/dic_id_sets.h"
#include "engine/dic_query_checks.h"
#include "engine/dic_search_modes.h"
#include "engine/dic_string.h"
#include "engine/dic_text_kinds.h"
#include "engine/dic_wide_string.h"

#include <cstring>

namespace {

// The longest prepared query, terminator not counted. With the terminator both widths come to 256
// bytes: 128 units of two bytes, or 256 single bytes.
constexpr std::uint32_t kQueryUnits = 127;
constexpr std::uint32_t kQueryBytes = 255;

bool IsBlank(std::uint32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void PrepareWide(std::uint32_t id, const void* query, char16_t* out) {
    // One unit more than the loop below can fill: it writes indexes 0 to 127, and index 128 is set
    // to zero afterwards, so a query of 128 units or more still ends in a terminator.
    char16_t aligned[kQueryUnits + 2] = {};
    // The query may lie at an odd address: copied by bytes up to its terminator.
    const auto* bytes = static_cast<const unsigned char*>(query);
    // Stopping at the terminator keeps the copy from reading past the end of a short query.
    for (std::uint32_t i = 0; i <= kQueryUnits; ++i) {
        std::memcpy(&aligned[i], bytes + 2 * i, 2);
        if (aligned[i] == 0)
            break;
    }
    aligned[kQueryUnits + 1] = 0;
    const char16_t* p = aligned;
    // The special-headword test has to come before the skipping below, which would strip the very
    // sign such a headword begins with. It is tried for a first character that is a digit, or that
    // is neither Latin nor allowed at the start of a query.
    const bool signOrDigit = p[0] != 0 && DicScriptClass(p[0]) != kDicClassLatin &&
                             !DicQueryCharAllowed16(id, DicScriptClass(p[0]), p[0]);
    if ((signOrDigit || DicScriptClass(p[0]) == kDicClassDigit) && DicIsSpecialHeadword16(p, id)) {
        DicWcsCopyN(out, p, kQueryUnits);
        return;
    }
    auto allowed = [id](char16_t c) { return DicQueryCharAllowed16(id, DicScriptClass(c), c) != 0; };
    while (*p != 0 && !allowed(*p)) {
        // If '(' and '-' are not allowed but 'a' is, "(-abc" loses only the bracket and becomes
        // "-abc". When nothing is allowed, p reaches the terminator and the prepared query is
        // empty.
        if ((*p == u'-' || *p == 0x2013) && p[1] != 0 && allowed(p[1]))
            break;
        ++p;
    }
    DicWcsCopyN(out, p, kQueryUnits);
    std::uint32_t n = DicWcsLen(out);
    // Trimming follows the cut to 127 units, so a blank that the cut leaves at the end goes too.
    // The test of n stops an all-blank text at index 0.
    while (n > 0 && IsBlank(out[n - 1]))
        out[--n] = 0;
}

void PrepareBytes(std::uint32_t id, std::uint32_t charset, const void* query, char* out) {
    char copy[kQueryBytes + 1] = {};
    DicStrCopyN(copy, static_cast<const char*>(query), kQueryBytes);
    const std::uint32_t kind = DicIsDoubleByteKind(charset) ? charset : 2;
    const bool dbcs = charset >= 4 && charset <= 7;
    const auto first = static_cast<unsigned char>(copy[0]);
    if (first != 0 && !(first >= 'A' && first <= 'Z') && !(first >= 'a' && first <= 'z') &&
        DicIsSpecialHeadword8(copy, sizeof(copy), id)) {
        DicStrCopyN(out, copy, kQueryBytes);
        return;
    }
    auto allowed = [&](const char* c) {
        return DicQueryCharAllowed8(id, DicFirstCharClass(kind, c), c) != 0;
    };
    const char* p = copy;
    while (*p != 0 && !allowed(p)) {
        if (*p == '-' && p[1] != 0 && allowed(p + 1))
            break;
        // A lead byte is skipped together with its trail byte. In 0x81 0x41 the second byte would
        // otherwise be judged alone and taken for the letter 'A'. The test of p[1] keeps a lone
        // lead byte from carrying p over the terminator.
        p += (dbcs && static_cast<unsigned char>(*p) >= 0x81 && p[1] != 0) ? 2 : 1;
    }
    DicStrCopyN(out, p, kQueryBytes);
    std::uint32_t n = DicStrLen(out);
    while (n > 0 && IsBlank(static_cast<unsigned char>(out[n - 1])))
        out[--n] = 0;
}

}  // namespace

void DicPrepareQuery(const DicKeyRules& rules, const void* query, DicKeyBuffer* out) {
    // Zeroing the whole buffer makes an empty result read as two zero bytes in either width, which
    // DicSearchWithStems tests for.
    std::memset(out->bytes, 0, sizeof(out->bytes));
    if (rules.Wide())
        PrepareWide(rules.id, query, reinterpret_cast<char16_t*>(out->bytes));
    else
        PrepareBytes(rules.id, rules.charset, query, reinterpret_cast<char*>(out->bytes));
}

DicStatus DicSearchTarget(DicEngine* engine, std::uint32_t dictionaryId, DicDatabase** db,
                          std::uint32_t* subTable) {
    *db = DicDatabaseOfId(engine, dictionaryId, subTable);
    if (*db == nullptr)
        return kDicErrNotOpen;
    // Callers index subTables with this number without checking it again.
    if (*subTable >= (*db)->subTableCount)
        return kDicErrSearchNotOffered;
    const DicSubTable* sub = (*db)->subTables[*subTable];
    // A word-index database is refused in either case; only the code depends on whether the
    // sub-table has a raw directory.
    if ((*db)->hasWordIndex)
        return sub->rawDirectory != nullptr ? kDicErrNotSupported : kDicErrSearchNotOffered;
    if (sub->pairs == nullptr || (*db)->suidTable == nullptr)
        return kDicErrSearchNotOffered;
    return kDicOk;
}

DicStatus DicSearch(DicEngine* engine, std::int32_t dictionaryId, const void* query,
                    DicResultList* list) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (query == nullptr || list == nullptr || list->entries == nullptr)
        return kDicErrNullArgument;
    const auto id = static_cast<std::uint32_t>(dictionaryId);
    DicDatabase* db = nullptr;
    std::uint32_t subTable = 0;
    if (DicStatus status = DicSearchTarget(engine, id, &db, &subTable))
        return status;
    const DicKeyRules rules{engine, db->charset, id};
    DicKeyBuffer prepared;
    DicPrepareQuery(rules, query, &prepared);
    if (DicUsesScanningSearch(id))
        return DicSearchScanning(engine, db, subTable, id, prepared.bytes, list);
    return DicSearchDirect(engine, db, subTable, id, prepared.bytes, list);
}
