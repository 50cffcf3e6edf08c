// Fuzzes DicAddDatabase with the input as the database file, then reads every block the
// loaded tables name and asks the queries; the engine must answer with codes, never crash, and
// leave nothing allocated or open once it is closed.
#include "engine/dic_block_reader.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_database_queries.h"
#include "engine/dic_engine.h"
#include "test_fixtures/memory_host.h"

#include <cstdlib>
#include <vector>

namespace {

// A successful read hands over block.data, which has to be given back through the host's free or
// the final allocation check aborts. After a failed read nothing is freed here.
void ReadBlock(DicEngine* engine, DicDatabase* db, std::uint32_t offset) {
    DicBlockRecord block{};
    if (DicReadBlock(engine, &db->file, offset, &block, db->compression, db->blockHeaderDigit) ==
        kDicOk)
        engine->host.free(block.data, 0);
}

// Goes through the headword pairs of each sub-table, then the SUID pairs, then the start of the
// entry area. Offsets in the pairs are relative, so the matching block base is added to each.
void ReadEveryBlock(DicEngine* engine, DicDatabase* db) {
    for (std::uint32_t s = 0; s < db->subTableCount; ++s) {
        const DicSubTable& sub = *db->subTables[s];
        // The null test sits in the loop condition, so a sub-table without pairs is passed over.
        for (std::uint32_t j = 0; sub.pairs != nullptr && j < sub.recordCount; ++j)
            ReadBlock(engine, db, sub.headwordBlockBase + sub.pairs[j].blockOffset);
    }
    // Testing suidTable first also keeps suidInfo from being read when there is no table.
    for (std::uint32_t j = 0; db->suidTable != nullptr && j < db->suidInfo->pairCount; ++j)
        ReadBlock(engine, db, db->suidInfo->suidBlockBase + db->suidTable[j].blockOffset);
    ReadBlock(engine, db, db->entryAreaBase);
}

// The answers are thrown away; the calls matter only for crashes and leaks, so one out variable
// serves them all.
void Query(DicEngine* engine, std::uint32_t id) {
    std::uint32_t out = 0;
    char version[300];
    DicGetCharset(engine, id, &out);
    DicGetCodePage(engine, id, &out);
    DicGetSubTableValue(engine, id, &out);
    DicGetVersionText(engine, id, version, sizeof(version));
    DicClassifyText(engine, id, u"\xB0\xA1", &out);
    DicHasEntryPrefix(engine, id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dictest::MemoryHost host;
    host.AddFile(u"db", std::vector<std::uint8_t>(data, data + size));
    DicHostCallbacks callbacks = host.Callbacks();
    // The parity of the input's length switches the file sum check, so both paths get fuzzed: 101
    // bytes turn it on, 100 turn it off.
    callbacks.checkFileSum = size % 2;
    DicEngine* engine = nullptr;
    if (DicEngineOpen(&engine, &callbacks) != kDicOk)
        std::abort();
    std::uint32_t id = 0;
    DicProbeDatabase(engine, u"db", &id);
    if (DicAddDatabase(engine, u"db", nullptr) == kDicOk) {
        DicDatabase* db = engine->databases;
        ReadEveryBlock(engine, db);
        Query(engine, db->databaseId);
        for (std::uint32_t sub = 1; sub < 6; ++sub)
            Query(engine, 0x030A + sub);  // dictionary ids naming further sub-tables
        // Runs after the last use of db, so no database pointer taken before the reopen is used
        // after it.
        DicReopenDatabases(&engine);
    }
    DicEngineClose(&engine);
    // The counters mean something only after the close, which also runs when the database was
    // refused. Aborting is how a leak is reported to the fuzzer as a failure.
    if (host.LiveAllocations() != 0 || host.OpenFiles() != 0 || host.BadCloses() != 0)
        std::abort();
    return 0;
}
