// The two searches of a sub-table's headwords: the direct search (one block: exact key and
// variant choice, else the nearest headword) and the scanning search (blocks walked while their
// keys begin with the query's).
#include "engine/dic_search_modes.h"

#include "engine/dic_block_search.h"
#include "engine/dic_database.h"
#include "engine/dic_headword_block.h"
#include "engine/dic_headword_choice.h"
#include "engine/dic_id_sets.h"
#include "engine/dic_search_window.h"
#include "engine/dic_string.h"
#include "engine/dic_wide_string.h"

#include <cstring>

namespace {

// Copies at most one character less than the buffer holds, so the zeroed end remains as the
// terminator.
void CopyQuery(const DicKeyRules& rules, const void* query, DicKeyBuffer* out) {
    std::memset(out->bytes, 0, sizeof(out->bytes));
    if (rules.Wide())
        DicWcsCopyN(DicWideText(*out), static_cast<const char16_t*>(query), kDicKeyBufferUnits - 1);
    else
        DicStrCopyN(DicByteText(*out), static_cast<const char*>(query), sizeof(out->bytes) - 1);
}

const DicSubTable* SubTableOf(const DicDatabase* db, std::uint32_t index) {
    return index < db->subTableCount ? db->subTables[index] : nullptr;
}

// On entry count is the caller's capacity, so an empty answer has to overwrite it or the capacity
// would read as a number of results.
void EmptyList(DicResultList* list) {
    list->count = 0;
    list->current = 0;
}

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
bool StartLookup(DicDatabase* db, std::uint32_t subTable, const void* query, DicResultList* list,
                 LookupStart* start) {
    // These are cleared before any way out, while count is left alone because it still holds the
    // capacity for the window.
    list->current = 0;
    list->found = 0;
    start->sub = SubTableOf(db, subTable);
    start->blocks = DicBlockCount(db, start->sub);
    // The lookups rely on at least one block: the scanning search steps back to blocks - 1, which
    // would wrap around for zero.
    if (start->blocks == 0 || db->hasWordIndex) {
        EmptyList(list);
        return false;
    }
    // The order matters: the key is built from the copied text, and the block is found from both.
    CopyQuery(start->rules, query, &start->text);
    DicBuildKey(start->rules, start->text.bytes, &start->key);
    start->block =
        DicFindBlock(start->rules, start->sub, start->blocks, start->text.bytes, start->key);
    return true;
}

}  // namespace

DicStatus DicSearchDirect(DicEngine* engine, DicDatabase* db, std::uint32_t subTable,
                          std::uint32_t id, const void* query, DicResultList* list) {
    // Only the rules are given here; StartLookup fills in the rest and reads the rules while doing
    // so.
    LookupStart start{{engine, db->charset, id}};
    // A dictionary without blocks is not an error: the caller gets 0 and an empty list.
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
    DicHeadwordChoice choice{DicFindInBlock(rules, block, key)};
    DicStatus status = kDicOk;
    // For a positional id the record from DicFindInBlock stands as it is. An empty block has no
    // record to build a key from, so it skips the choice as well.
    if (block.count > 0 && !DicIsPositionalId(id)) {
        DicKeyBuffer atM;
        DicBuildKey(rules, block.records[choice.index], &atM);
        // DicFindInBlock returns a position even when no key is equal, so the record's key is
        // rebuilt and compared. Equal keys can belong to headwords that are written differently,
        // which is why the variant choice gets the query text and not its key.
        if (DicCompareKeyBuffers(rules, key, atM) != 0)
            status = DicChooseNearest(rules, block, choice.index, key, &choice);
        else
            status =
                DicChooseVariant(rules, block, choice.index, text, db->attribute[2] == 2, &choice);
    }
    if (status == kDicOk)
        status = DicFillWindow(engine, db, sub, block, b, choice.index, list);
    // The match is reported only once the window is filled; the block is freed whether or not that
    // worked.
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
    // Where the window goes if the scan ends without a match; until a block offers something
    // better, that is the first record of the starting block.
    std::uint32_t fallbackBlock = first;
    std::uint32_t fallbackRecord = 0;
    DicParsedBlock block{};
    // Declared outside the loop because the code after it reads the stop and index left by the
    // last block scanned.
    DicHeadwordChoice choice{0};
    std::uint32_t b = first;
    for (; b < blocks; ++b) {
        if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, b, &block))
            return status;
        if (block.count > 0) {
            const std::uint32_t m = DicFindInBlock(rules, block, key);
            if (DicStatus status = DicScanVariants(rules, block, m, text, &choice)) {
                DicFreeParsedBlock(engine, &block);
                return status;
            }
            // Leaves with the block still loaded, since the window is filled from it below.
            if (choice.stop != 0)
                break;
            // Record 0 counts only in block 0. If block 3 gives index 5 and block 4 gives index 0,
            // the fallback stays at record 5 of block 3.
            if (choice.index > 0 || (b == 0 && choice.index == 0)) {
                fallbackBlock = b;
                fallbackRecord = choice.index;
            }
        }
        // The last block is kept loaded for the code after the loop. With 10 blocks, a scan that
        // runs out ends with b at 10 and block 9 still held, and b is then set back to 9 to match.
        if (b + 1 < blocks)
            DicFreeParsedBlock(engine, &block);
    }
    if (b == blocks)
        b = blocks - 1;
    DicStatus status = kDicOk;
    // Only stop 1 passes on choice.found. The other endings show a window around the fallback and
    // leave found as StartLookup cleared it.
    if (choice.stop == 1) {
        status = DicFillWindow(engine, db, sub, block, b, choice.index, list);
        if (status == kDicOk)
            list->found = choice.found;
    } else if (fallbackBlock != b) {
        // The fallback lies in a block that was freed during the scan, so the held block is
        // released and the earlier one read again.
        DicFreeParsedBlock(engine, &block);
        status = DicReadHeadwordBlock(engine, db, sub, fallbackBlock, &block);
        if (status == kDicOk)
            status = DicFillWindow(engine, db, sub, block, fallbackBlock, fallbackRecord, list);
    } else {
        // The block in hand is the fallback's own, so no second read is needed.
        status = DicFillWindow(engine, db, sub, block, b, choice.index, list);
    }
    DicFreeParsedBlock(engine, &block);
    return status;
}
