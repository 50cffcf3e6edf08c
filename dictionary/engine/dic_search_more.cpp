// Locate, neighbours, random entries, stems, first/last and comparison.
#include "engine/dic_search_more.h"

#include "engine/dic_block_search.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_headword_block.h"
#include "engine/dic_headword_rules.h"
#include "engine/dic_id_sets.h"
#include "engine/dic_search.h"
#include "engine/dic_search_modes.h"
#include "engine/dic_search_window.h"
#include "engine/dic_stem.h"
#include "engine/dic_string.h"
#include "engine/dic_text_kinds.h"
#include "engine/dic_wide_string.h"

#include <cstring>

namespace {

// Locators also carry a category in their top bits, so entries are compared by the masked number.
std::uint32_t EntryNumber(std::uint32_t locator) {
    return locator & kDicEntryNumberMask;
}

// count must not be zero, because it is the divisor; callers check for blocks and records first. A
// negative value is negated in 64 bits since the lowest int has no positive counterpart:
// -2147483648 becomes 2147483648, which fits the unsigned result.
std::uint32_t RandomBelow(DicEngine* engine, std::uint32_t count) {
    const int value = engine->host.rand();
    return static_cast<std::uint32_t>(value < 0 ? -static_cast<std::int64_t>(value) : value) % count;
}

// The record's headword as search text: after its first TAB for the tab-key ids.
void RecordText(const DicKeyRules& rules, const DicResultEntry& record, DicKeyBuffer* out) {
    // The copy leaves the last two bytes zero, which ends the text in either width even if the
    // headword fills its whole field.
    std::memset(out->bytes, 0, sizeof(out->bytes));
    std::memcpy(out->bytes, record.headword, sizeof(out->bytes) - 2);
    if (rules.Wide() && DicIsTabKeyId(rules.id)) {
        // The text after the tab is written back into the same buffer, so it is read from a
        // separate copy.
        char16_t whole[128];
        std::memcpy(whole, out->bytes, sizeof(whole));
        whole[127] = 0;
        DicTextAfterTab(reinterpret_cast<char16_t*>(out->bytes), 128, whole);
    }
}

}  // namespace

// Finds the block by entry number for positional ids and by key for all others, then picks the
// record by entry number and fills the window around it.
DicStatus DicLocateEntry(DicEngine* engine, std::uint32_t dictionaryId,
                         const DicResultEntry* record, DicResultList* list) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (record == nullptr || list == nullptr || list->entries == nullptr)
        return kDicErrNullArgument;
    DicDatabase* db = nullptr;
    std::uint32_t subTable = 0;
    if (DicStatus status = DicSearchTarget(engine, dictionaryId, &db, &subTable))
        return status;
    list->current = 0;
    list->found = 0;
    const DicSubTable* sub = db->subTables[subTable];
    const std::uint32_t blocks = DicBlockCount(db, sub);
    // No blocks gives success with an empty list, which DicGetAdjacentEntry turns into
    // kDicErrNotFound.
    if (blocks == 0) {
        list->count = 0;
        return kDicOk;
    }
    const DicKeyRules rules{engine, db->charset, dictionaryId};
    const std::uint32_t wanted = EntryNumber(record->locator);
    DicParsedBlock block{};
    std::uint32_t b = 0;
    std::uint32_t start = 0;
    // Positional ids are not looked up by key. The walk relies on entry numbers rising from block
    // to block: with last numbers 100, 200 and 300, a wanted 250 passes blocks 0 and 1 and stops
    // in block 2.
    if (DicIsPositionalId(dictionaryId)) {
        for (;; ++b) {
            if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, b, &block))
                return status;
            const bool beyond = block.count > 0 &&
                                wanted > EntryNumber(DicRecordLocator(block.records[block.count - 1]));
            // The last block is kept even when the number lies beyond it, so a block is always
            // loaded after the loop.
            if (!beyond || b + 1 == blocks)
                break;
            DicFreeParsedBlock(engine, &block);
        }
    } else {
        DicKeyBuffer text;
        DicKeyBuffer key;
        RecordText(rules, *record, &text);
        DicBuildKey(rules, text.bytes, &key);
        b = DicFindBlock(rules, sub, blocks, text.bytes, key);
        if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, b, &block))
            return status;
        // Several records can share one key, so this is only where the comparison of entry numbers
        // starts.
        start = DicFindInBlock(rules, block, key);
    }
    // Used when no record from start onward has the wanted number: the last record of the block,
    // or 0 for an empty one.
    std::uint32_t match = block.count > 0 ? block.count - 1 : 0;
    for (std::uint32_t i = start; i < block.count; ++i) {
        if (EntryNumber(DicRecordLocator(block.records[i])) == wanted) {
            match = i;
            break;
        }
    }
    const DicStatus status = DicFillWindow(engine, db, sub, block, b, match, list);
    if (status == kDicOk)
        list->found = 1;
    DicFreeParsedBlock(engine, &block);
    return status;
}

DicStatus DicGetAdjacentEntry(DicEngine* engine, std::uint32_t dictionaryId,
                              const DicResultEntry* record, DicResultEntry* out, int next) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (record == nullptr || out == nullptr)
        return kDicErrNullArgument;
    // Three entries leave room for the record and a neighbour on each side.
    DicResultEntry window[3];
    DicResultList list{window, 3, 0, 0};
    if (DicStatus status = DicLocateEntry(engine, dictionaryId, record, &list))
        return status;
    if (list.count == 0)
        return kDicErrNotFound;
    // With count 3 and current 1, next gives window[2] and previous gives window[0]. With no
    // neighbour on the wanted side, at does not move and the located record itself is returned
    // with kDicOk. As out is written last, it may be the same object as record.
    std::uint32_t at = list.current;
    if (next && at + 1 < list.count)
        ++at;
    else if (!next && at > 0)
        --at;
    *out = window[at];
    return kDicOk;
}

DicStatus DicGetRandomWindow(DicEngine* engine, std::uint32_t dictionaryId, DicResultList* list) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (list == nullptr || list->entries == nullptr || list->count < 1)
        return kDicErrNullArgument;
    // RandomBelow calls this host function without a check of its own.
    if (engine->host.rand == nullptr)
        return kDicErrNoRandom;
    DicDatabase* db = nullptr;
    std::uint32_t subTable = 0;
    if (DicStatus status = DicSearchTarget(engine, dictionaryId, &db, &subTable))
        return status;
    list->current = 0;
    list->found = 0;
    const DicSubTable* sub = db->subTables[subTable];
    const std::uint32_t blocks = DicBlockCount(db, sub);
    if (blocks == 0)
        return kDicErrNotFound;
    // The block is drawn first and then a record in it, so entries of small blocks come up more
    // often: with blocks of 10 and 100 records and an even generator, the chances are 1 in 20 and
    // 1 in 200.
    const std::uint32_t b = RandomBelow(engine, blocks);
    DicParsedBlock block{};
    if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, b, &block))
        return status;
    // The answer for an empty block, which also keeps RandomBelow from being called with zero.
    DicStatus status = kDicErrNotFound;
    if (block.count > 0) {
        status = DicFillWindow(engine, db, sub, block, b, RandomBelow(engine, block.count), list);
        // The start of the window is reported as current, not the record that was drawn.
        list->current = 0;
    }
    DicFreeParsedBlock(engine, &block);
    return status;
}

DicStatus DicGetRandomHeadword(DicEngine* engine, std::uint32_t dictionaryId, DicResultEntry* out,
                               std::int32_t minimum, std::int32_t maximum, std::uint32_t category) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (out == nullptr || minimum > maximum)
        return kDicErrNullArgument;
    if (engine->host.rand == nullptr)
        return kDicErrNoRandom;
    DicDatabase* db = nullptr;
    std::uint32_t subTable = 0;
    if (DicStatus status = DicSearchTarget(engine, dictionaryId, &db, &subTable))
        return status;
    // A maximum of zero or less, or above 255, means 255, and a negative minimum means 0: -5 and 0
    // accept lengths 0 to 255. The order of the two was checked before this, so 5 and 0 have
    // already been refused.
    const std::int32_t longest = (maximum <= 0 || maximum > 255) ? 255 : maximum;
    const std::int32_t shortest = minimum > 0 ? minimum : 0;
    const DicSubTable* sub = db->subTables[subTable];
    const auto blocks = static_cast<std::uint16_t>(DicBlockCount(db, sub));
    if (blocks == 0)
        return kDicErrNotFound;
    if (category > 30)
        return kDicErrBadCategory;
    const DicKeyRules rules{engine, db->charset, dictionaryId};
    // The number of tries is bounded and draws may repeat, so kDicErrNotFound does not prove that
    // no headword fits. Four blocks of 50 records allow at most 200 draws.
    for (std::uint32_t attempt = 0; attempt < blocks; ++attempt) {
        DicParsedBlock block{};
        if (DicStatus status =
                DicReadHeadwordBlock(engine, db, sub, RandomBelow(engine, blocks), &block))
            return status;
        for (std::uint32_t t = 0; t < block.count; ++t) {
            // Drawn into a local entry, so out stays untouched until a record passes both tests.
            DicResultEntry scratch;
            DicFillResultEntry(&scratch, block.records[RandomBelow(engine, block.count)]);
            // Category 0 accepts every record. Otherwise it must equal the top four bits of the
            // locator: 0x30000012 has category 3.
            if (category >= 1 && category != (scratch.locator >> 28))
                continue;
            DicKeyBuffer key;
            DicBuildKey(rules, scratch.headword, &key);
            // The length is that of the key, not of the headword as stored, in UTF-16 units or
            // bytes.
            const auto length = static_cast<std::int32_t>(
                rules.Wide() ? DicWcsLen(reinterpret_cast<const char16_t*>(key.bytes))
                             : DicStrLen(reinterpret_cast<const char*>(key.bytes)));
            if (length >= shortest && length <= longest) {
                *out = scratch;
                DicFreeParsedBlock(engine, &block);
                return kDicOk;
            }
        }
        DicFreeParsedBlock(engine, &block);
    }
    return kDicErrNotFound;
}

DicStatus DicSearchWithStems(DicEngine* engine, std::uint32_t dictionaryId, const void* query,
                             DicResultList* list) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (query == nullptr || list == nullptr || list->entries == nullptr)
        return kDicErrNullArgument;
    DicDatabase* db = nullptr;
    std::uint32_t subTable = 0;
    if (DicStatus status = DicSearchTarget(engine, dictionaryId, &db, &subTable))
        return status;
    if (db->attribute[2] != 2)
        return kDicErrNotSupported;
    const DicKeyRules rules{engine, db->charset, dictionaryId};
    // Each search replaces count with the number of results, so the capacity is saved here and
    // restored before every further search.
    const std::uint32_t capacity = list->count;
    DicKeyBuffer prepared;
    DicPrepareQuery(rules, query, &prepared);
    // Both bytes are tested because one zero byte does not mean an empty UTF-16 text: U+0100 has a
    // zero low byte. An empty query is replaced by the first character of the dictionary.
    if (prepared.bytes[0] == 0 && prepared.bytes[1] == 0)
        DicFirstCharOfDictionary(prepared.bytes, dictionaryId, rules.Wide() ? 0 : 1);
    if (DicStatus status = DicSearchDirect(engine, db, subTable, dictionaryId, prepared.bytes, list))
        return status;
    if (list->found)
        return kDicOk;

    char candidates[512] = {};
    // Stemming works in this copy, since prepared is needed again if no candidate matches.
    DicKeyBuffer word = prepared;
    std::int32_t count = 0;
    std::uint32_t index = 1;  // candidate 0 is the word itself
    DicStem(rules.Wide(), word.bytes, rules.Wide() ? 128 : 256, candidates, sizeof(candidates),
            dictionaryId, false, &count, &index);
    // The call above, with false, sets up the candidates; each call with true puts the next one
    // into word until none is left.
    while (DicStem(rules.Wide(), word.bytes, rules.Wide() ? 128 : 256, candidates,
                   sizeof(candidates), dictionaryId, true, &count, &index)) {
        DicKeyBuffer candidate;
        // A candidate goes through the same preparation as a typed query before it is searched.
        DicPrepareQuery(rules, word.bytes, &candidate);
        list->count = capacity;
        if (DicStatus status =
                DicSearchDirect(engine, db, subTable, dictionaryId, candidate.bytes, list))
            return status;
        if (list->found) {
            // A match through a stem is reported with found 0, so found 1 means that the query
            // itself matched.
            list->found = 0;
            return kDicOk;
        }
    }
    // The list now holds the window of the last candidate tried, if there was one. Searching the
    // original query again puts the headwords nearest to it back.
    list->count = capacity;
    return DicSearchDirect(engine, db, subTable, dictionaryId, prepared.bytes, list);
}

DicStatus DicGetFirstLastEntry(DicEngine* engine, DicResultEntry* first, DicResultEntry* last,
                               std::uint32_t dictionaryId) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    // Either pointer may be null to leave that end out, but not both.
    if (first == nullptr && last == nullptr)
        return kDicErrNullArgument;
    std::uint32_t subTable = 0;
    DicDatabase* db = DicDatabaseOfId(engine, dictionaryId, &subTable);
    if (db == nullptr)
        return kDicErrNotOpen;
    if (subTable >= db->subTableCount || db->suidTable == nullptr)
        return kDicErrSearchNotOffered;
    const DicSubTable* sub = db->subTables[subTable];
    const std::uint32_t blocks = DicBlockCount(db, sub);
    if (blocks == 0)
        return kDicErrSearchNotOffered;
    if (first != nullptr) {
        // Aligned because it may receive a UTF-16 character, and zeroed so that the character is
        // followed by a terminator in either width.
        alignas(char16_t) unsigned char start[8] = {};
        DicFirstCharOfDictionary(start, dictionaryId, db->charset == 0 ? 0 : 1);
        DicResultEntry window[3];
        DicResultList list{window, 3, 0, 0};
        // The first entry is the one a search for the dictionary's first character lands on, which
        // need not be record 0 of block 0.
        if (DicStatus status = DicSearch(engine, static_cast<std::int32_t>(dictionaryId), start, &list))
            return status;
        if (list.count == 0)
            return kDicErrNotFound;
        *first = window[list.current];
    }
    if (last == nullptr)
        return kDicOk;
    // The last entry is read straight from the end of the last block, without a search. By now
    // first has been written, so an error from here on leaves it filled.
    DicParsedBlock block{};
    if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, blocks - 1, &block))
        return status;
    DicStatus status = kDicErrNotFound;
    if (block.count > 0) {
        DicFillResultEntry(last, block.records[block.count - 1]);
        status = kDicOk;
    }
    DicFreeParsedBlock(engine, &block);
    return status;
}

// Orders two records by their keys: 2 when a comes after b, 3 when it comes before, 1 for equal
// keys of different entries and 0 for the same entry. Error codes come back through the same
// value.
std::uint32_t DicCompareEntries(DicEngine* engine, std::uint32_t dictionaryId,
                                const DicResultEntry* a, const DicResultEntry* b) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (a == nullptr || b == nullptr)
        return kDicErrNullArgument;
    const DicDatabase* db = DicDatabaseOfId(engine, dictionaryId, nullptr);
    // The dictionary need not be open: without a database the text kind is derived from the id,
    // and the keys are built by the same rules.
    const std::uint32_t charset = db != nullptr ? db->charset : DicTextKindOfId(dictionaryId);
    const DicKeyRules rules{engine, charset, dictionaryId};
    DicKeyBuffer ka;
    DicKeyBuffer kb;
    DicKeyBuffer text;
    RecordText(rules, *a, &text);
    DicBuildKey(rules, text.bytes, &ka);
    // The text buffer can be used twice because RecordText clears it first and ka already holds
    // the key of a.
    RecordText(rules, *b, &text);
    DicBuildKey(rules, text.bytes, &kb);
    const int order = DicCompareKeyBuffers(rules, ka, kb);
    if (order > 0)
        return 2;
    if (order < 0)
        return 3;
    return EntryNumber(a->locator) == EntryNumber(b->locator) ? 0 : 1;
}
