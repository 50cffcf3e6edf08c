// Adding, probing, removing and re-opening databases, and the dictionary-id map.
#include "engine/dic_database_list.h"

#include "engine/dic_alloc.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_header_reader.h"
#include "engine/dic_string.h"
#include "engine/dic_wide_string.h"
#include "engine/dic_word_table.h"

namespace {

// One row sends a dictionary id to a database and one of its sub-tables. An id without a row
// stands for itself with sub-table 0: 0x0303 gives database 0x0301, sub-table 2, while 0x0301
// gives 0x0301, sub-table 0.
struct IdMapping {
    std::uint16_t dictionaryId;
    std::uint16_t databaseId;
    std::uint8_t subTable;
};

// Dictionary ids that name a sub-dictionary of another database. The 0x0D06 row names
// sub-table 1 of 0x0D01, the same as 0x0D02; databases built for this engine rely on it.
// clang-format off
const IdMapping kIdMappings[] = {
    {0x0009, 0x0008, 1}, {0x000C, 0x000B, 1}, {0x000F, 0x000E, 1}, {0x0019, 0x0018, 1},
    {0x0302, 0x0301, 1}, {0x0303, 0x0301, 2}, {0x0306, 0x0305, 1}, {0x0307, 0x0305, 2},
    {0x0309, 0x0308, 0}, {0x030B, 0x030A, 1}, {0x030C, 0x030A, 2}, {0x030D, 0x030A, 4},
    {0x030E, 0x030A, 3}, {0x030F, 0x030A, 5}, {0x0312, 0x0311, 1}, {0x0402, 0x0401, 1},
    {0x0403, 0x0401, 2}, {0x0406, 0x0405, 1}, {0x0407, 0x0405, 2}, {0x0409, 0x0408, 0},
    {0x040B, 0x040A, 1}, {0x040C, 0x040A, 2}, {0x040D, 0x040A, 4}, {0x040E, 0x040A, 3},
    {0x040F, 0x040A, 5}, {0x050F, 0x050E, 1}, {0x0511, 0x0510, 1}, {0x0512, 0x0510, 2},
    {0x0515, 0x0514, 1}, {0x0518, 0x0517, 1}, {0x0605, 0x0604, 1}, {0x0608, 0x0607, 1},
    {0x060B, 0x060A, 1}, {0x0701, 0x0700, 1}, {0x0704, 0x0703, 1}, {0x0A08, 0x0A07, 1},
    {0x0A18, 0x0A17, 1}, {0x0B02, 0x0B01, 1}, {0x0C02, 0x0C01, 1}, {0x0D02, 0x0D01, 1},
    {0x0D03, 0x0D01, 2}, {0x0D06, 0x0D01, 1}, {0x0D07, 0x0D05, 2},
};
// clang-format on

// Allocates a zeroed record with a copy of the path and opens the file.
DicStatus CreateRecord(DicEngine* engine, const char16_t* path, DicDatabase** out) {
    const DicHostFunctions& host = engine->host;
    auto* db =
        static_cast<DicDatabase*>(DicAlloc(host.malloc, sizeof(DicDatabase), kDicSiteDatabase));
    if (db == nullptr)
        return kDicErrNoMemory;
    // Zeroing lets DicFreeDatabase take a record whose filling stopped at any step: a null
    // subTables ends the sub-table loop at once, and tablesLoaded 0 leaves the SUID table alone.
    DicMemSet(db, 0, sizeof(DicDatabase));
    // The terminator is counted, and each unit takes two bytes: a path of 10 units needs 22 bytes.
    const std::uint32_t units = DicWcsLen(path) + 1;
    db->path = static_cast<char16_t*>(DicAlloc(host.malloc, units * 2, kDicSitePath));
    if (db->path == nullptr) {
        DicFreeDatabase(engine, &db);
        return kDicErrNoMemory;
    }
    DicWcsCopy(db->path, path);
    if (!host.open(db->path, &db->file, 0, 0)) {
        // Whatever the failed open left in the file record is wiped, so that DicFreeDatabase does
        // not close a stream that never opened.
        db->file = DicFileRec{};
        DicFreeDatabase(engine, &db);
        return kDicErrOpen;
    }
    *out = db;
    return kDicOk;
}

// Null is valid and means that the tables are read from the file. The count is signed, so zero and
// negative values are refused here, before UsePreloaded converts it to unsigned.
bool ValidPreloaded(const DicPreloadedTables* preloaded) {
    return preloaded == nullptr || (preloaded->count >= 1 && preloaded->directories != nullptr &&
                                    preloaded->suidTable != nullptr);
}

// Needs the sub-tables DicReadHeader has created. The pointers are borrowed: tablesLoaded must be
// 0, or freeing the record would free the caller's tables. The smaller count limits the loop, so
// with 3 directories and 2 sub-tables the third directory is ignored.
void UsePreloaded(DicDatabase* db, const DicPreloadedTables& preloaded) {
    const std::uint32_t count = static_cast<std::uint32_t>(preloaded.count);
    for (std::uint32_t i = 0; i < count && i < db->subTableCount; ++i)
        db->subTables[i]->pairs = preloaded.directories[i];
    db->suidTable = preloaded.suidTable;
}

// Steps of DicAddDatabase after the record is open; on failure the caller frees the record.
DicStatus ReadAndCheck(DicEngine* engine, DicDatabase* db, const DicPreloadedTables* preloaded) {
    // The last argument asks the reader to load the directories and SUID table itself; with
    // preloaded tables it is 0 and they are filled in below.
    if (DicStatus status = DicReadHeader(engine, db, preloaded == nullptr ? 1 : 0))
        return status;
    if (preloaded != nullptr)
        UsePreloaded(db, *preloaded);
    // The entry text buffer must hold the largest decoded block of every listed database.
    if (db->largestBlock > kDicEntryTextSize && engine->enlargedBufferSize < db->largestBlock) {
        // The request leaves 2048 bytes of room beyond the block: a largest block of 100000 asks
        // for 102048.
        if (DicStatus status = DicEnlargeEntryText(engine, db->largestBlock + 2048))
            return status;
    }
    // The id is known only once the header is read. The new record is not linked yet, so a hit is
    // always another record, and the lookup cache cannot end up pointing at this one if it is
    // freed.
    if (DicFindDatabase(engine, db->databaseId, nullptr) != nullptr)
        return kDicErrAlreadyOpen;
    if (engine->checkTrailer) {
        if (DicStatus status = DicCheckTrailer(engine, db))
            return status;
    }
    if (engine->checkFileSum) {
        if (DicStatus status = DicCheckFileSum(engine, db))
            return status;
    }
    return kDicOk;
}

void FreeSubTables(DicEngine* engine, DicDatabase* db) {
    const DicFreeFn freeRoutine = engine->host.free;
    // The array is null when reading stopped before it was allocated, and single slots may be null
    // when it stopped partway.
    for (std::uint32_t i = 0; db->subTables != nullptr && i < db->subTableCount; ++i) {
        DicSubTable* sub = db->subTables[i];
        if (sub == nullptr)
            continue;
        // Preloaded directories belong to the caller and must outlive the record.
        if (db->tablesLoaded) {
            DicFreeAs(freeRoutine, sub->rawDirectory);
            DicFreeAs(freeRoutine, sub->pairs);
            DicFreeAs(freeRoutine, sub->headwordPool);
        }
        DicFreeAs(freeRoutine, db->subTables[i]);
    }
    DicFreeAs(freeRoutine, db->subTables);
}

}  // namespace

// Works on the record alone: it neither unlinks it nor clears the engine's lookupCache and
// currentDatabase. For a listed record the caller must do both.
void DicFreeDatabase(DicEngine* engine, DicDatabase** slot) {
    DicDatabase* db = *slot;
    if (db == nullptr)
        return;
    const DicFreeFn freeRoutine = engine->host.free;
    DicFreeAs(freeRoutine, db->path);
    DicFreeAs(freeRoutine, db->versionText);
    DicFreeAs(freeRoutine, db->optionsText);
    DicFreeAs(freeRoutine, db->suidInfo);
    if (db->tablesLoaded)
        DicFreeAs(freeRoutine, db->suidTable);
    DicFreeAs(freeRoutine, db->indexInfo);
    DicFreeWordTable(engine, db);
    FreeSubTables(engine, db);
    if (DicFileIsOpen(db->file))
        engine->host.close(&db->file);
    // The record goes last, since the steps above still read its pointers, flags and file.
    freeRoutine(db, 0);
    *slot = nullptr;
}

// Does not look for duplicates; the caller must have checked the id. Adding A and then B gives the
// list B, A.
void DicLinkDatabase(DicEngine* engine, DicDatabase* database) {
    database->next = engine->databases;
    engine->databases = database;
    ++engine->databaseCount;
}

DicStatus DicAddDatabase(DicEngine* engine, const char16_t* path,
                         const DicPreloadedTables* preloaded) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (path == nullptr || !ValidPreloaded(preloaded))
        return kDicErrNullArgument;
    DicDatabase* db = nullptr;
    if (DicStatus status = CreateRecord(engine, path, &db))
        return status;
    if (DicStatus status = ReadAndCheck(engine, db, preloaded)) {
        DicFreeDatabase(engine, &db);
        return status;
    }
    // Linked only after every check has passed, so the failure path above can free the record
    // without touching the list.
    DicLinkDatabase(engine, db);
    return kDicOk;
}

DicStatus DicProbeDatabase(DicEngine* engine, const char16_t* path, std::uint32_t* id) {
    // The device only tested for null here; a stale or foreign handle then reached the host
    // callbacks of whatever the pointer held.
    if (engine == nullptr || path == nullptr)
        return kDicErrNullArgument;
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    DicDatabase* db = nullptr;
    if (DicStatus status = CreateRecord(engine, path, &db))
        return status;
    // Reads the header without loading tables. No duplicate check follows, so a file that is
    // already listed can be probed too.
    const DicStatus status = DicReadHeader(engine, db, 0);
    // The id must be copied out before the record is freed.
    if (id != nullptr)
        *id = status == kDicOk ? db->databaseId : kDicNoEntryId;
    DicFreeDatabase(engine, &db);
    return status;
}

DicStatus DicRemoveDatabase(DicEngine* engine, std::uint32_t databaseId) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    DicDatabase* predecessor = nullptr;
    // Asking for the predecessor also forces a walk of the list, because a cache hit could not
    // supply it.
    DicDatabase* db = DicFindDatabase(engine, databaseId, &predecessor);
    if (db == nullptr)
        return kDicErrNotOpen;
    // The lookup above has just cached this record; left in place, the next search for the same id
    // would return freed memory.
    if (engine->lookupCache == db)
        engine->lookupCache = nullptr;
    if (engine->currentDatabase == db)
        engine->currentDatabase = nullptr;
    // No predecessor means the record is the head of the list.
    if (predecessor != nullptr)
        predecessor->next = db->next;
    else
        engine->databases = db->next;
    DicFreeDatabase(engine, &db);
    --engine->databaseCount;
    return kDicOk;
}

DicStatus DicReopenDatabases(DicEngine** handle) {
    if (handle == nullptr || !DicIsValidEngine(*handle))
        return kDicErrBadHandle;
    DicEngine* engine = *handle;
    // A failure does not end the loop: if the second of three files fails, the first and third
    // stay listed and the result is still kDicErrReopen.
    bool failed = false;
    for (DicDatabase* db = engine->databases; db != nullptr;) {
        // Taken first, because DicRemoveDatabase may free this record.
        DicDatabase* next = db->next;
        // The device opened over the old record and leaked the old stream; it is closed first.
        if (DicFileIsOpen(db->file))
            engine->host.close(&db->file);
        db->file = DicFileRec{};
        // Only the stream is replaced; the header fields and tables read at the first open stay in
        // use.
        if (!engine->host.open(db->path, &db->file, 0, 0)) {
            db->file = DicFileRec{};
            // Ids are unique in the list, so removal by id hits exactly this record.
            DicRemoveDatabase(engine, db->databaseId);
            failed = true;
        }
        db = next;
    }
    return failed ? kDicErrReopen : kDicOk;
}

void DicCloseAll(DicEngine* engine) {
    for (DicDatabase* db = engine->databases; db != nullptr;) {
        DicDatabase* next = db->next;
        DicFreeDatabase(engine, &db);
        db = next;
    }
    // DicFreeDatabase leaves the engine's fields alone, so each one that pointed at a freed record
    // is reset here.
    engine->databases = nullptr;
    engine->databaseCount = 0;
    engine->lookupCache = nullptr;
    engine->currentDatabase = nullptr;
}

DicDatabase* DicFindDatabase(DicEngine* engine, std::uint32_t databaseId,
                             DicDatabase** predecessor) {
    if (predecessor == nullptr && engine->lookupCache != nullptr &&
        engine->lookupCache->databaseId == databaseId)
        return engine->lookupCache;
    DicDatabase* before = nullptr;
    for (DicDatabase* db = engine->databases; db != nullptr; before = db, db = db->next) {
        // Written at each step, so it means something only when a record is returned. A miss in
        // the list A, B, C leaves B there, and an empty list leaves it unwritten.
        if (predecessor != nullptr)
            *predecessor = before;
        if (db->databaseId == databaseId) {
            // Repeated lookups of one id then skip the walk; a miss keeps the earlier cached
            // record.
            engine->lookupCache = db;
            return db;
        }
    }
    return nullptr;
}

// The result is not mapped again: 0x0D07 gives 0x0D05 with sub-table 2 in one step.
std::uint32_t DicMapDictionaryId(std::uint32_t dictionaryId, std::uint32_t* subTable) {
    for (const IdMapping& mapping : kIdMappings) {
        if (mapping.dictionaryId == dictionaryId) {
            if (subTable != nullptr)
                *subTable = mapping.subTable;
            return mapping.databaseId;
        }
    }
    if (subTable != nullptr)
        *subTable = 0;
    return dictionaryId;
}

DicDatabase* DicDatabaseOfId(DicEngine* engine, std::uint32_t dictionaryId,
                             std::uint32_t* subTable) {
    // The mapping runs before the search, so *subTable is written even when the database is not
    // listed and null is returned.
    return DicFindDatabase(engine, DicMapDictionaryId(dictionaryId, subTable), nullptr);
}
