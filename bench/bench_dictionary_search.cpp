// Headword lookups on a 50,000-headword database written by the test writer (64 headwords per
// LZMA block, as the open benchmark's database): DicSearch with the study player's window of
// 130 records, for headwords present (spread over the whole dictionary) and for misses that end
// at the nearest headword; and loading a found entry. The file is served by the in-memory test
// host, so the figures are the engine's work: block decode, key building and the window.
#include "engine/dic_engine.h"
#include "engine/dic_entry_load.h"
#include "engine/dic_search.h"
#include "engine/dic_database_list.h"
#include "test_fixtures/database_writer.h"
#include "test_fixtures/memory_host.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kHeadwords = 50000;
constexpr std::uint32_t kWindow = 130;

struct Fixture {
    dictest::MemoryHost host;
    DicEngine* engine = nullptr;
    std::vector<DicResultEntry> entries = std::vector<DicResultEntry>(kWindow);

    Fixture() {
        dictest::DatabaseSpec spec = dictest::GeneratedSpec(kHeadwords);
        spec.headwordsPerBlock = 64;
        spec.entriesPerBlock = 64;
        spec.suidRecordsPerBlock = 256;
        host.AddFile(u"bench.dat", dictest::WriteDatabase(spec).bytes);
        const DicHostCallbacks callbacks = host.Callbacks();
        if (DicEngineOpen(&engine, &callbacks) != kDicOk ||
            DicAddDatabase(engine, u"bench.dat", nullptr) != kDicOk)
            std::fprintf(stderr, "cannot open the benchmark database\n");
    }
    ~Fixture() { DicEngineClose(&engine); }

    DicStatus Search(const std::u16string& query) {
        DicResultList list{entries.data(), kWindow, 0, 0};
        return DicSearch(engine, 0x600, query.c_str(), &list);
    }
};

std::u16string Word(std::uint32_t i, const char* suffix) {
    char text[32];
    std::snprintf(text, sizeof(text), "word%05u%s", i % kHeadwords, suffix);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void Lookups(benchmark::State& state, const char* suffix) {
    Fixture fixture;
    std::vector<std::u16string> queries;
    for (std::uint32_t i = 0; i < 1024; ++i)
        queries.push_back(Word(i * 7919u, suffix));  // spread over every block
    std::size_t next = 0;
    for (auto _ : state) {
        if (fixture.Search(queries[next++ % queries.size()]) != kDicOk)
            state.SkipWithError("search failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HeadwordLookupHit(benchmark::State& state) {
    Lookups(state, "");
}
BENCHMARK(BM_HeadwordLookupHit)->Unit(benchmark::kMicrosecond);

void BM_HeadwordLookupNearest(benchmark::State& state) {
    Lookups(state, "x");
}
BENCHMARK(BM_HeadwordLookupNearest)->Unit(benchmark::kMicrosecond);

void BM_LookupAndLoadEntry(benchmark::State& state) {
    Fixture fixture;
    std::uint32_t i = 0;
    for (auto _ : state) {
        DicResultList list{fixture.entries.data(), kWindow, 0, 0};
        const std::u16string query = Word(i++ * 7919u, "");
        if (DicSearch(fixture.engine, 0x600, query.c_str(), &list) != kDicOk ||
            DicLoadEntryBody(fixture.engine, 0x600, &fixture.entries[list.current], nullptr,
                             nullptr, 0) != kDicOk)
            state.SkipWithError("lookup failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupAndLoadEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
