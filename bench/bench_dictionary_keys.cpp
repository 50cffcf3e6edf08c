// Dictionary search keys: building the key of every word of a 100,000-word list (the Latin key
// of an English dictionary and the Spanish key), comparing keys in the dictionaries' orders,
// building the keys and sorting the list by them beside ICU's sort keys built and sorted in
// alternating rounds (the ratio), and ICU's collator sorting by comparing strings for reference.
// The list is the generated headword list of the test fixtures.
#include "bench_side_by_side.h"
#include "engine/dic_collation.h"
#include "engine/dic_key_sort.h"
#include "engine/dic_key_writer.h"
#include "engine/dic_make_key.h"
#include "test_fixtures/headword_list.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kWords = 100000;

const std::vector<std::u16string>& Words() {
    static const std::vector<std::u16string> words = dictest::GeneratedHeadwords(kWords);
    return words;
}

// Every word's key, packed one after another with their terminators (as a database's block
// keeps its keys), so a sort touches as little memory as the keys themselves need.
struct Keys {
    std::vector<char16_t> units;
    std::vector<std::uint32_t> offsets;
    const char16_t* operator[](std::size_t i) const { return units.data() + offsets[i]; }
};

Keys BuildKeys(std::uint32_t id) {
    Keys keys;
    keys.units.reserve(Words().size() * 12);
    keys.offsets.reserve(Words().size());
    char16_t key[kDicKeyUnits];
    for (const std::u16string& word : Words()) {
        DicMakeKey(kDicCharsetUtf16, key, kDicKeyUnits, word.c_str(), id, 0);
        keys.offsets.push_back(static_cast<std::uint32_t>(keys.units.size()));
        for (const char16_t* p = key;; ++p) {
            keys.units.push_back(*p);
            if (*p == 0)
                break;
        }
    }
    return keys;
}

void BuildKeysBench(benchmark::State& state, std::uint32_t id) {
    char16_t key[kDicKeyUnits];
    for (auto _ : state) {
        for (const std::u16string& word : Words()) {
            DicMakeKey(kDicCharsetUtf16, key, kDicKeyUnits, word.c_str(), id, 0);
            benchmark::DoNotOptimize(key);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Words().size()));
}

void CompareKeysBench(benchmark::State& state, std::uint32_t id) {
    const Keys keys = BuildKeys(id);
    const std::size_t count = keys.offsets.size();
    for (auto _ : state) {
        int sum = 0;
        for (std::size_t i = 1; i < count; ++i)
            sum += DicCompareKeys(keys[i - 1], keys[i], id, 0, nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (count - 1)));
}

std::unique_ptr<icu::Collator> MakeCollator(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(locale), status));
    if (U_FAILURE(status))
        return nullptr;
    return collator;
}

void SortWithIcuCompare(benchmark::State& state, const char* locale) {
    const std::unique_ptr<icu::Collator> collator = MakeCollator(locale);
    if (!collator) {
        state.SkipWithError("ICU collator not available");
        return;
    }
    std::vector<std::uint32_t> order(Words().size());
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            UErrorCode status = U_ZERO_ERROR;
            const std::u16string& x = Words()[a];
            const std::u16string& y = Words()[b];
            return collator->compare(x.data(), static_cast<int32_t>(x.size()), y.data(),
                                     static_cast<int32_t>(y.size()), status) == UCOL_LESS;
        });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Words().size()));
}

// Builds every key, then sorts the list by them as the database writer does.
void SortByOurKeys(std::uint32_t id, std::vector<std::uint32_t>& order) {
    const Keys keys = BuildKeys(id);
    std::vector<const void*> pointers(keys.offsets.size());
    for (std::size_t i = 0; i < pointers.size(); ++i)
        pointers[i] = keys[i];
    DicSortKeys(pointers.data(), static_cast<std::uint32_t>(pointers.size()), id, 0, nullptr,
                order.data());
    benchmark::DoNotOptimize(order.data());
}

// ICU's sort key of every word, then the list sorted by comparing those keys' bytes.
void SortByIcuSortKeys(const icu::Collator& collator, std::vector<std::uint32_t>& order) {
    std::vector<std::string> keys(Words().size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::u16string& word = Words()[i];
        uint8_t buffer[512];
        const int32_t n = collator.getSortKey(word.data(), static_cast<int32_t>(word.size()),
                                              buffer, sizeof(buffer));
        keys[i].assign(reinterpret_cast<const char*>(buffer),
                       static_cast<std::size_t>(std::min<int32_t>(n, sizeof(buffer))));
    }
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
}

// Our keys built and sorted beside ICU's sort keys built and sorted, in alternating rounds.
void KeysAndSortBesideIcu(benchmark::State& state, std::uint32_t id, const char* locale) {
    const std::unique_ptr<icu::Collator> collator = MakeCollator(locale);
    if (!collator) {
        state.SkipWithError("ICU collator not available");
        return;
    }
    std::vector<std::uint32_t> ours(Words().size()), theirs(Words().size());
    bench::RunSideBySide(
        state, [&] { return SortByOurKeys(id, ours), true; },
        [&] { return SortByIcuSortKeys(*collator, theirs), true; });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Words().size()));
}

constexpr std::uint32_t kEnglish = 0x0000;
constexpr std::uint32_t kSpanish = 0x0107;

BENCHMARK_CAPTURE(BuildKeysBench, english, kEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildKeysBench, spanish, kSpanish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompareKeysBench, english, kEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompareKeysBench, spanish, kSpanish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortWithIcuCompare, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortWithIcuCompare, es, "es")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeysAndSortBesideIcu, english, kEnglish, "en")
    ->UseManualTime()
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeysAndSortBesideIcu, spanish, kSpanish, "es")
    ->UseManualTime()
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
