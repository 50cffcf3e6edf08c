// Loading and freeing the word table of a word-index database.
#include "engine/dic_word_table.h"

#include "engine/dic_alloc.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_string.h"

namespace {

inline constexpr std::uint32_t kSiteWordTable = 65;
inline constexpr std::uint32_t kSiteWordTableData = 66;
inline constexpr std::uint32_t kSiteWordPointers = 67;

// Fills the zeroed table it is given and frees nothing itself. Every early return leaves whatever
// was allocated in the table, for DicLoadWordTable to release through FreeTable.
DicStatus ReadRecords(DicEngine* engine, DicDatabase* db, DicWordTable* table) {
    const DicHostFunctions& host = engine->host;
    const DicIndexInfo& info = *db->indexInfo;
    const std::uint32_t bytes = static_cast<std::uint32_t>(info.recordCount) * info.recordSize;
    // Records shorter than their block offset, or a table past the end of the file, cannot
    // be read as word records.
    if (info.recordSize < 4 ||
        static_cast<std::uint64_t>(info.wordTableOffset) + bytes > db->fileSize)
        return kDicErrWordHeader;
    // Two zero bytes after the last record end its text even when the file left it unpadded.
    table->data = static_cast<std::uint8_t*>(DicAlloc(host.malloc, bytes + 2, kSiteWordTableData));
    table->words = static_cast<const std::uint8_t**>(
        DicAlloc(host.malloc, info.recordCount * sizeof(std::uint8_t*), kSiteWordPointers));
    // Both allocations are checked together, so one may have succeeded; the caller's cleanup frees
    // it.
    if (table->data == nullptr || table->words == nullptr)
        return kDicErrNoMemory;
    table->data[bytes] = 0;
    table->data[bytes + 1] = 0;
    // The seek takes a signed 32-bit offset, so one above 0x7FFFFFFF would turn negative in the
    // cast and is refused first.
    if (info.wordTableOffset > 0x7FFFFFFFu ||
        !host.seek(&db->file, static_cast<std::int32_t>(info.wordTableOffset), 0, 0))
        return kDicErrSeek;
    if (host.read(&db->file, table->data, bytes, 0) != bytes)
        return kDicErrWordHeader;
    // Each pointer skips the record's four offset bytes and lands on its text. With 20-byte
    // records, record 2 starts at data + 40 and words[2] is data + 44, so the offset is found four
    // bytes before the word. The pointers borrow from data and are valid only as long as it is.
    for (std::uint32_t i = 0; i < info.recordCount; ++i)
        table->words[i] = table->data + i * info.recordSize + 4;
    table->count = info.recordCount;
    return kDicOk;
}

// After a failed load either inner pointer may still be null. Both are released before the table,
// since they are read from it.
void FreeTable(const DicHostFunctions& host, DicWordTable*& table) {
    if (table == nullptr)
        return;
    DicFreeAs(host.free, table->words);
    DicFreeAs(host.free, table->data);
    DicFreeAs(host.free, table);
}

}  // namespace

// The table is attached to the database only once it is completely read, so a failed load never
// leaves a half-filled one there.
DicStatus DicLoadWordTable(DicEngine* engine, DicDatabase* database) {
    if (engine == nullptr || database == nullptr)
        return kDicErrNullArgument;
    // The null test comes first because the record count below is read through indexInfo.
    if (database->indexInfo == nullptr || !database->hasWordIndex || !database->hasSuidTable)
        return kDicErrNoWordIndex;
    if (database->indexInfo->recordCount == 0)
        return kDicErrWordHeader;
    const DicHostFunctions& host = engine->host;
    auto* table =
        static_cast<DicWordTable*>(DicAlloc(host.malloc, sizeof(DicWordTable), kSiteWordTable));
    if (table == nullptr)
        return kDicErrNoMemory;
    // The cleanup after a failed read depends on this fill: without it, pointers that ReadRecords
    // never set would be garbage passed to the free function.
    DicMemSet(table, 0, sizeof(DicWordTable));
    const DicStatus status = ReadRecords(engine, database, table);
    if (status != kDicOk) {
        FreeTable(host, table);
        return status;
    }
    database->wordTable = table;
    return kDicOk;
}

void DicFreeWordTable(DicEngine* engine, DicDatabase* database) {
    FreeTable(engine->host, database->wordTable);
}
