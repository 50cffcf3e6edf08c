// DicSortKeys against std::stable_sort with DicCompareKeys on the same keys: the same order,
// position for position, for the generated headword list keyed by several dictionaries and for
// every short key over each order's moved letters (where the Spanish and German orders are
// intransitive), in both key forms and on the paths that sort without heads.
#include "engine/dic_collation.h"
#include "engine/dic_key_sort.h"
#include "engine/dic_key_writer.h"
#include "engine/dic_make_key.h"
#include "test_fixtures/headword_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Sorts each key list twice, once with std::stable_sort over DicCompareKeys as the reference and
// once with DicSortKeys, and requires the same permutation. Both sorts work on positions and leave
// the keys where they are, so keys that compare equal must also come out in their input order. The
// lists come from generated headwords, from all short strings over small alphabets and from a few
// special cases. The dictionary id selects the order, so both sorts must get the same one.
template <typename Char>
std::vector<std::uint32_t> SortedBoth(const std::vector<std::basic_string<Char>>& keys,
                                      std::uint32_t id, std::vector<std::uint32_t>* plain) {
    // The character type decides the key form, so the flag cannot disagree with the keys passed
    // in.
    const int eightBit = sizeof(Char) == 1 ? 1 : 0;
    // These point into the strings of keys, which must stay unchanged until both sorts are done.
    std::vector<const void*> pointers;
    for (const auto& key : keys)
        pointers.push_back(key.c_str());
    plain->resize(keys.size());
    std::iota(plain->begin(), plain->end(), 0u);
    std::stable_sort(plain->begin(), plain->end(), [&](std::uint32_t a, std::uint32_t b) {
        return DicCompareKeys(pointers[a], pointers[b], id, eightBit, nullptr) < 0;
    });
    std::vector<std::uint32_t> order(keys.size());
    // Writes one position per key, so order has to be sized beforehand.
    DicSortKeys(pointers.data(), static_cast<std::uint32_t>(pointers.size()), id, eightBit, nullptr,
                order.data());
    return order;
}

template <typename Char>
void ExpectSameOrder(const std::vector<std::basic_string<Char>>& keys, std::uint32_t id) {
    std::vector<std::uint32_t> plain;
    const std::vector<std::uint32_t> order = SortedBoth(keys, id, &plain);
    // The three-iterator form needs plain to be at least as long as order; both take their length
    // from keys. Reporting only the first difference keeps a failure on a long list readable.
    const auto differ = std::mismatch(order.begin(), order.end(), plain.begin());
    EXPECT_TRUE(differ.first == order.end())
        << "first difference at position " << (differ.first - order.begin()) << " of "
        << keys.size();
}

TEST(DicKeySortTest, GeneratedHeadwordsSortAsWithTheComparison) {
    struct Case {
        const char* name;
        std::uint32_t id;
    };
    const Case kCases[] = {
        {"English", 0x000},    {"Spanish", 0x107}, {"German", 0x10B},
        {"Vietnamese", 0x115}, {"Nordic", 0x80C},  {"Turkish", 0x808},
    };
    const std::vector<std::u16string> words = dictest::GeneratedHeadwords(100000);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> keys;
        char16_t key[kDicKeyUnits];
        for (const std::u16string& word : words) {
            // The key is built with the id it is later sorted by, since the builder and the order
            // both depend on the dictionary. The buffer is reused, so each key is copied out
            // before the next word.
            DicMakeKey(kDicCharsetUtf16, key, kDicKeyUnits, word.c_str(), c.id, 0);
            keys.emplace_back(key);
        }
        ExpectSameOrder(keys, c.id);
    }
}

// Every key of up to three characters over alphabet, behind prefix, in a shuffled order.
template <typename Char>
std::vector<std::basic_string<Char>> ShortKeys(const std::basic_string<Char>& alphabet,
                                               const std::basic_string<Char>& prefix) {
    std::vector<std::basic_string<Char>> keys = {prefix};
    // Each round extends just the keys of the previous length, those from from up to to. An
    // alphabet of 8 characters gives 1 + 8 + 64 + 512 = 585 keys, the bare prefix included.
    for (std::size_t from = 0, length = 0; length < 3; ++length) {
        const std::size_t to = keys.size();
        // Goes by index up to a fixed end, because push_back may move the vector's storage and the
        // keys added in this round must wait for the next.
        for (std::size_t i = from; i < to; ++i)
            for (Char c : alphabet)
                keys.push_back(keys[i] + c);
        from = to;
    }
    // Generation leaves the keys grouped by length, so they are shuffled; the fixed seed repeats
    // the same order on each run.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    return keys;
}

TEST(DicKeySortTest, ShortKeysOverMovedLettersSortAsWithTheComparison) {
    struct Case {
        const char* name;
        std::uint32_t id;
        const char16_t* alphabet;
    };
    const Case kCases[] = {
        {"units", 0x000, u"ab \u00E9\u00F1\uAC00\uFFFF"},
        {"Spanish", 0x107, u"aNn\u00D1\u00F1Ooz\u00DF\u00E9"},
        {"German", 0x10B, u"as\u00DFtzST\u00F1"},
        {"Vietnamese", 0x115, u"ad\u0111ez\u00E9"},
        {"Cyrillic", 0x203, u"\u0413\u0490\u0433\u0491\u0415\u0404\u0416\u0454\u0456\u0457\u0438"},
        {"Nordic", 0x80C, u"az\u00C6\u00D8\u00C5\u00E6\u00F6\u0100"},
        {"Turkish", 0x808, u"CI\u00C7D\u0130\u0131ihz"},
        {"Arabic", 0xA01, u"\u0623\u0627\u0629\u062A\u0661a"},
        {"Korean", 0x001, u"\u3131\u1100\uAC00\uE1A7\uAE4Ca"},
        {"Japanese (no heads)", 0x00E, u"\u30AB\u304B\u30FC\u3042"},
        {"bytes of UTF-16 keys (no heads)", 0x0FFF, u"a\u0102\u0201"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectSameOrder(ShortKeys<char16_t>(c.alphabet, u""), c.id);
        // Keys longer than a head, alike in all the units it holds.
        ExpectSameOrder(ShortKeys<char16_t>(c.alphabet, std::u16string(20, c.alphabet[1])), c.id);
    }
}

TEST(DicKeySortTest, EightBitKeysSortAsWithTheComparison) {
    struct Case {
        const char* name;
        std::uint32_t id;
        const char* alphabet;
    };
    // All these alphabets hold bytes above 0x7F, which are negative where char is signed. The
    // Korean one also yields keys in which a lead byte such as 0xB0 stands last, without a trail
    // byte.
    const Case kCases[] = {
        {"Spanish", 0x107, "an\xF1oz\xE9\xDF"},
        {"German", 0x10B, "s\xDFtz\xE9\xF1"},
        {"bytes", 0x000, "a\xE9z\x80"},
        {"Korean (no heads)", 0x001, "a\xB0\xA1\x80"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectSameOrder(ShortKeys<char>(c.alphabet, ""), c.id);
        ExpectSameOrder(ShortKeys<char>(c.alphabet, std::string(20, c.alphabet[0])), c.id);
    }
}

// More distinct characters than the pair table takes: the keys sort with the comparison.
TEST(DicKeySortTest, LargeAlphabetSortsAsWithTheComparison) {
    // Builds 400 keys of two units from 800 distinct characters: the first unit falls from 0x9FA5
    // to 0x9E16 while the second rises from 0x4E00 to 0x4F8F.
    std::vector<std::u16string> keys;
    for (char16_t c = 0x4E00; c < 0x4E00 + 400; ++c)
        keys.push_back(std::u16string{static_cast<char16_t>(0x9FA5 - c + 0x4E00), c});
    ExpectSameOrder(keys, 0x107);
}

TEST(DicKeySortTest, NullKeysComeFirstAndEqualKeysKeepTheirOrder) {
    const char16_t b[] = u"b";
    const char16_t a1[] = u"a";
    const char16_t a2[] = u"a";
    const void* keys[] = {b, nullptr, a1, a2, nullptr};
    std::uint32_t order[5];
    DicSortKeys(keys, 5, 0x000, 0, nullptr, order);
    // The result lists input positions: the null keys 1 and 4, then the equal keys 2 and 3, then
    // "b" at 0. The two "a" keys are separate arrays, so they tie by their text and not by their
    // address.
    EXPECT_EQ(std::vector<std::uint32_t>(order, order + 5),
              (std::vector<std::uint32_t>{1, 4, 2, 3, 0}));
    DicSortKeys(keys, 0, 0x000, 0, nullptr, order);  // nothing to sort, nothing written
}

}  // namespace
