// DicSortKeys: a stable sort of keys that decides most comparisons from a 64-bit head per key.
//
// For the orders that compare keys one character pair at a time (DicOrderIsUnitByUnit), the
// sort first learns the keys' alphabet: the distinct characters among each key's first
// kAlphabetUnits. Each character gets its rank in code order (1..K, 0 standing for the end of
// a key), and each key a head: the ranks of its first units packed from the top bit down,
// bit_width(K) bits each, zero after the key's end. A table gives, for every pair of ranks,
// the order's verdict on that character pair (DicCompareKeys of the two one-character keys).
//
// Invariants that make a head comparison the comparison of the keys:
//  1. Ranks are one per character, so two heads agree in a field exactly when the keys hold
//     the same character there (or have both ended).
//  2. The first field where two heads differ is therefore the first position where the keys
//     differ, within the head's units; the order decides there by that pair alone, which the
//     table holds. A pair the order finds equal (Ґ and Г in the Cyrillic order) is no verdict:
//     the keys are compared in full.
//  3. Equal heads say nothing about the units after the head: the keys are compared in full.
// When the table agrees with code order for every pair (the unit orders), the heads compare as
// plain numbers. Every comparison thus returns what DicCompareKeys returns, and
// std::stable_sort makes the same moves as it would with DicCompareKeys itself, intransitive
// orders included. Other orders, and alphabets too large for the table, sort with
// DicCompareKeys directly.
#include "engine/dic_key_sort.h"

#include "engine/dic_collation.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace {

constexpr std::uint32_t kAlphabetUnits = 16;     // a head holds at most this many units
constexpr std::uint32_t kMaxTableLetters = 255;  // larger alphabets sort the plain way

struct Item {
    std::uint64_t head;
    std::uint32_t index;
};

struct Sorter {
    const void* const* keys;
    std::uint32_t id;
    int eightBit;
    const std::uint16_t* codePageTable;

    bool Less(std::uint32_t a, std::uint32_t b) const {
        return DicCompareKeys(keys[a], keys[b], id, eightBit, codePageTable) < 0;
    }
};

void SortPlain(const Sorter& sorter, std::uint32_t count, std::uint32_t* order) {
    std::iota(order, order + count, 0u);
    std::stable_sort(order, order + count,
                     [&sorter](std::uint32_t a, std::uint32_t b) { return sorter.Less(a, b); });
}

// The keys' characters in code order and each one's rank; 0 for characters not met.
struct Alphabet {
    std::vector<std::uint16_t> rankOf;
    std::vector<char16_t> letters;
};

template <typename Unit>
Alphabet ReadAlphabet(const void* const* keys, std::uint32_t count) {
    Alphabet alphabet;
    alphabet.rankOf.assign(std::size_t{1} << (8 * sizeof(Unit)), 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Unit* key = static_cast<const Unit*>(keys[i]);
        for (std::uint32_t j = 0; j < kAlphabetUnits && key[j] != 0; ++j)
            alphabet.rankOf[key[j]] = 1;
    }
    for (std::size_t c = 1; c < alphabet.rankOf.size(); ++c) {
        if (alphabet.rankOf[c] != 0) {
            alphabet.letters.push_back(static_cast<char16_t>(c));
            alphabet.rankOf[c] = static_cast<std::uint16_t>(alphabet.letters.size());
        }
    }
    return alphabet;
}

// Verdicts on rank pairs: -1 or 1 when the order decides the pair, 0 when it does not (the
// pair is equal, or both keys ended).
struct PairTable {
    std::uint32_t size = 0;  // ranks 0..size-1
    std::vector<std::int8_t> verdicts;
    bool byCode = true;  // every pair decided as code order decides it

    int Verdict(std::uint32_t x, std::uint32_t y) const { return verdicts[x * size + y]; }
};

template <typename Unit>
PairTable ReadPairs(const Sorter& sorter, const Alphabet& alphabet) {
    PairTable table;
    table.size = static_cast<std::uint32_t>(alphabet.letters.size()) + 1;
    table.verdicts.assign(std::size_t{table.size} * table.size, 0);
    for (std::uint32_t x = 0; x < table.size; ++x) {
        for (std::uint32_t y = 0; y < table.size; ++y) {
            int verdict = 0;
            if (x == 0 || y == 0) {
                verdict = x == y ? 0 : (x == 0 ? -1 : 1);  // the key that ends is the smaller
            } else if (x != y) {
                const Unit a[] = {static_cast<Unit>(alphabet.letters[x - 1]), 0};
                const Unit b[] = {static_cast<Unit>(alphabet.letters[y - 1]), 0};
                verdict = DicCompareKeys(a, b, sorter.id, sorter.eightBit, sorter.codePageTable);
            }
            table.verdicts[x * table.size + y] = static_cast<std::int8_t>(verdict);
            if (x != y && verdict != (x < y ? -1 : 1))
                table.byCode = false;
        }
    }
    return table;
}

struct HeadLayout {
    std::uint32_t bits;        // per unit
    std::uint32_t units;       // per head
    std::uint64_t mask;        // of one field
    std::uint8_t shiftOf[64];  // by the highest differing bit: the shift of its field
};

HeadLayout LayOutHeads(std::uint32_t letters) {
    HeadLayout layout{};
    layout.bits = static_cast<std::uint32_t>(std::bit_width(letters));
    layout.units = std::min(64 / layout.bits, kAlphabetUnits);
    layout.mask = (std::uint64_t{1} << layout.bits) - 1;
    for (std::uint32_t bit = 0; bit < 64; ++bit) {
        const std::uint32_t field = std::min((63 - bit) / layout.bits, layout.units - 1);
        layout.shiftOf[bit] = static_cast<std::uint8_t>(64 - (field + 1) * layout.bits);
    }
    return layout;
}

template <typename Unit>
std::vector<Item> ReadHeads(const void* const* keys, std::uint32_t count, const Alphabet& alphabet,
                            const HeadLayout& layout) {
    std::vector<Item> items(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Unit* key = static_cast<const Unit*>(keys[i]);
        std::uint64_t head = 0;
        for (std::uint32_t j = 0; j < layout.units && key[j] != 0; ++j)
            head |= std::uint64_t{alphabet.rankOf[key[j]]} << (64 - (j + 1) * layout.bits);
        items[i] = Item{head, i};
    }
    return items;
}

template <typename Unit>
void SortByHeads(const Sorter& sorter, std::uint32_t count, std::uint32_t* order) {
    const Alphabet alphabet = ReadAlphabet<Unit>(sorter.keys, count);
    const auto letters = static_cast<std::uint32_t>(alphabet.letters.size());
    if (letters == 0 || letters > kMaxTableLetters) {
        SortPlain(sorter, count, order);
        return;
    }
    const PairTable table = ReadPairs<Unit>(sorter, alphabet);
    const HeadLayout layout = LayOutHeads(letters);
    std::vector<Item> items = ReadHeads<Unit>(sorter.keys, count, alphabet, layout);
    if (table.byCode) {
        std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            return a.head != b.head ? a.head < b.head : sorter.Less(a.index, b.index);
        });
    } else {
        std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            if (a.head != b.head) {
                const std::uint32_t shift = layout.shiftOf[63 - std::countl_zero(a.head ^ b.head)];
                const int verdict =
                    table.Verdict(static_cast<std::uint32_t>((a.head >> shift) & layout.mask),
                                  static_cast<std::uint32_t>((b.head >> shift) & layout.mask));
                if (verdict != 0)
                    return verdict < 0;
            }
            return sorter.Less(a.index, b.index);
        });
    }
    for (std::uint32_t i = 0; i < count; ++i)
        order[i] = items[i].index;
}

}  // namespace

void DicSortKeys(const void* const* keys, std::uint32_t count, std::uint32_t dictionaryId,
                 int eightBit, const std::uint16_t* codePageTable, std::uint32_t* order) {
    const Sorter sorter{keys, dictionaryId, eightBit, codePageTable};
    const bool anyNull = std::find(keys, keys + count, nullptr) != keys + count;
    if (anyNull || !DicOrderIsUnitByUnit(dictionaryId, eightBit))
        SortPlain(sorter, count, order);
    else if (eightBit)
        SortByHeads<std::uint8_t>(sorter, count, order);
    else
        SortByHeads<char16_t>(sorter, count, order);
}
