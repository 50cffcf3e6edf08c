// Fuzzes the search and entry paths: the input's first byte gives the length of the query that
// follows it (at most 63 bytes); the rest is the database file. The database is added; when it
// opens, the query is searched by every search entry point (word search included), each found
// entry is loaded, formatted, masked and taken apart, and the engine must answer with codes,
// never crash, and leave nothing allocated once closed.
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_entry_load.h"
#include "engine/dic_entry_mask.h"
#include "engine/dic_entry_records.h"
#include "engine/dic_entry_section.h"
#include "engine/dic_entry_text.h"
#include "engine/dic_search.h"
#include "engine/dic_search_more.h"
#include "engine/dic_word_search.h"
#include "test_fixtures/memory_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Entry(DicEngine* engine, std::uint32_t id, const DicResultEntry& entry) {
    DicLoadEntryBody(engine, id, &entry, nullptr, nullptr, 0);
    DicMaskHeadword(engine);
    alignas(char16_t) unsigned char out[512];
    std::uint32_t size = sizeof(out) / 2;
    DicGetEntrySection(engine, id, &entry, out, &size, 0);
    size = sizeof(out) / 2;
    DicGetEntrySection(engine, id, &entry, out, &size, 1);
    size = sizeof(out);
    DicGetEntryText(engine, id, 0xFFFF, &entry, out, &size, 0, 1);
    size = sizeof(out);
    DicGetEntryExamples(engine, id, &entry, out, &size, 0, 0, 0);
    DicResultEntry neighbour{};
    DicGetAdjacentEntry(engine, id, &entry, &neighbour, 1);
}

void Searches(DicEngine* engine, std::uint32_t id, const std::vector<std::uint8_t>& query) {
    DicResultEntry entries[8];
    DicResultList list{entries, 8, 0, 0};
    if (DicSearch(engine, static_cast<std::int32_t>(id), query.data(), &list) == kDicOk &&
        list.count > 0 && list.current < list.count)
        Entry(engine, id, entries[list.current]);
    list = DicResultList{entries, 8, 0, 0};
    DicSearchWithStems(engine, id, query.data(), &list);
    list = DicResultList{entries, 8, 0, 0};
    DicGetRandomWindow(engine, id, &list);
    DicResultEntry first{};
    DicResultEntry last{};
    if (DicGetFirstLastEntry(engine, &first, &last, id) == kDicOk) {
        Entry(engine, id, last);
        list = DicResultList{entries, 8, 0, 0};
        DicLocateEntry(engine, id, &last, &list);
    }
    DicGetHeadwordRange(engine, &first, &last, id);
    DicResultEntry random{};
    DicGetRandomHeadword(engine, id, &random, 0, 255, 0);
    list = DicResultList{entries, 8, 0, 0};
    if (DicSearchWords(engine, id, query.data(), &list) == kDicOk && list.count > 0)
        Entry(engine, id, entries[0]);
    list = DicResultList{entries, 3, 0, 0};
    DicWordSearch(engine, id, query.data(), &last, 1, &list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t queryBytes = std::min<std::size_t>(data[0] & 63u, size - 1);
    std::vector<std::uint8_t> query(data + 1, data + 1 + queryBytes);
    query.resize(query.size() + 2, 0);
    std::vector<std::uint8_t> file(data + 1 + queryBytes, data + size);

    dictest::MemoryHost host;
    host.AddFile(u"f.dat", file);
    const DicHostCallbacks callbacks = host.Callbacks();
    DicEngine* engine = nullptr;
    if (DicEngineOpen(&engine, &callbacks) != kDicOk)
        std::abort();
    if (DicAddDatabase(engine, u"f.dat", nullptr) == kDicOk) {
        const std::uint32_t id = engine->databases->databaseId;
        Searches(engine, id, query);
        Searches(engine, id + 1, query);  // sub-dictionaries where the ids name them
        Searches(engine, id + 2, query);
    }
    DicEngineClose(&engine);
    if (host.LiveAllocations() != 0 || host.OpenFiles() != 0 || host.BadCloses() != 0)
        std::abort();
    return 0;
}
