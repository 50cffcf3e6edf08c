// Headword range and result record utilities.
#include "engine/dic_entry_records.h"

#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_headword_block.h"
#include "engine/dic_string.h"

#include <utility>

namespace {

// Fills result records from stored headword records, and compares or resets what results hold.
// DicGetHeadwordRange goes from a dictionary id to its sub-table and reads the end blocks through
// FillFromBlock, while DicMakeResultEntry works on a record already in memory.
// DicReadRecordLocator finds a record's fields by going back from its text, so the text pointer
// must lie inside a whole record.
constexpr std::uint32_t kLongFormBytes = sizeof(DicResultEntry) + 2;

// Reads the first or the last record of block index into out.
DicStatus FillFromBlock(DicEngine* engine, DicDatabase* db, const DicSubTable* sub,
                        std::uint32_t index, bool lastRecord, DicResultEntry* out) {
    DicParsedBlock parsed{};
    DicStatus status = DicReadHeadwordBlock(engine, db, sub, index, &parsed);
    if (status != kDicOk)
        return status;
    // An empty block has to be caught here, because count - 1 would wrap and index far outside the
    // records.
    if (parsed.count == 0)
        status = kDicErrNotFound;
    else
        DicFillResultEntry(out, parsed.records[lastRecord ? parsed.count - 1 : 0]);
    // Freed last, since the record copied above belongs to the parsed block; an empty block is
    // freed as well.
    DicFreeParsedBlock(engine, &parsed);
    return status;
}

}  // namespace

DicStatus DicGetHeadwordRange(DicEngine* engine, DicResultEntry* first, DicResultEntry* last,
                              std::uint32_t dictionaryId) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (first == nullptr && last == nullptr)
        return kDicErrNullArgument;
    std::uint32_t subIndex = 0;
    DicDatabase* db = DicDatabaseOfId(engine, dictionaryId, &subIndex);
    if (db == nullptr)
        return kDicErrNotOpen;
    if (subIndex >= db->subTableCount || db->suidTable == nullptr)
        return kDicErrSearchNotOffered;
    const DicSubTable* sub = db->subTables[subIndex];
    const std::uint32_t blocks = DicBlockCount(db, sub);
    // Without this test blocks - 1 below would wrap to the largest block index.
    if (blocks == 0)
        return kDicErrSearchNotOffered;
    // first is filled before last is read, so it may already be written when the call fails on the
    // last block.
    if (first != nullptr) {
        if (DicStatus status = FillFromBlock(engine, db, sub, 0, false, first))
            return status;
    }
    if (last != nullptr)
        return FillFromBlock(engine, db, sub, blocks - 1, true, last);
    return kDicOk;
}

// Locator 0x30000123 gives 3. A null entry gives 0, which cannot be told from a real category 0.
std::uint32_t DicGetEntryCategory(const DicResultEntry* entry) {
    return entry != nullptr ? entry->locator >> 28 : 0;
}

int DicIsSameEntry(int entryNumbers, std::uint32_t locatorA, std::uint32_t valueA,
                   std::uint32_t locatorB, std::uint32_t valueB) {
    // Bits outside the mask and both values are ignored: 0x10000123 and 0x20000123 differ only in
    // the top bits, so with a 24-bit mask they are the same entry.
    if (entryNumbers)
        return ((locatorA ^ locatorB) & kDicEntryNumberMask) == 0 ? 1 : 0;
    return locatorA == locatorB && valueA == valueB ? 1 : 0;
}

void DicReadRecordLocator(int shortForm, int littleEndianHost, const std::uint8_t* text,
                          std::uint32_t* locator, std::uint16_t* value) {
    if (text == nullptr)
        return;
    // Going back from the text come the length byte at text - 1, the locator at text - 5 and the
    // u16 at text - 7. They are read byte by byte, so they need no alignment. Bytes 23 01 00 30
    // give 0x30000123, or 0x23010030 when reversed.
    const std::uint8_t* at = text - 5;
    std::uint8_t bytes[4] = {at[0], at[1], at[2], at[3]};
    if (!littleEndianHost)
        std::swap(bytes[0], bytes[3]), std::swap(bytes[1], bytes[2]);
    if (locator != nullptr)
        *locator = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                   static_cast<std::uint32_t>(bytes[2]) << 16 |
                   static_cast<std::uint32_t>(bytes[3]) << 24;
    if (!shortForm && value != nullptr) {
        const std::uint8_t* v = at - 2;
        *value = littleEndianHost ? static_cast<std::uint16_t>(v[0] | v[1] << 8)
                                  : static_cast<std::uint16_t>(v[1] | v[0] << 8);
    }
}

void DicResetResultList(DicResultList* list) {
    if (list == nullptr)
        return;
    list->current = 0;
    list->found = 0;
}

DicStatus DicMakeResultEntry(int eightBit, int shortForm, const std::uint8_t* text,
                             std::uint32_t, int copyWide, void* output,
                             std::uint32_t outputSize, std::uint32_t) {
    if (text == nullptr || output == nullptr)
        return kDicErrNullArgument;
    // Both sizes are checked before anything is written, so a refused call leaves output
    // unchanged.
    if (outputSize < sizeof(DicResultEntry) || (!shortForm && outputSize < kLongFormBytes))
        return kDicErrNullArgument;
    auto* entry = static_cast<DicResultEntry*>(output);
    DicFillResultEntry(entry, text);
    if (!eightBit && !copyWide) {
        // The stored text in the other byte order.
        for (std::uint32_t i = 0; i + 1 < sizeof(entry->headword); i += 2)
            std::swap(entry->headword[i], entry->headword[i + 1]);
    }
    if (!shortForm) {
        std::uint16_t value = 0;
        DicReadRecordLocator(0, 1, text, nullptr, &value);
        // Stored low byte first on any host, directly behind the record.
        auto* bytes = static_cast<std::uint8_t*>(output);
        bytes[sizeof(DicResultEntry)] = static_cast<std::uint8_t>(value);
        bytes[sizeof(DicResultEntry) + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return kDicOk;
}
