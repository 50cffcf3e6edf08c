// The weight orders of the collation: Arabic, Persian and Devanagari compare characters of
// their script by weight and everything else by code; Japanese folds kana to hiragana and
// reads the long-vowel mark as the vowel before it.
#include "engine/dic_collation.h"

#include "engine/dic_collation_walk.h"
#include "engine/dic_kana.h"

namespace {

struct Weight {
    char16_t c;
    int weight;
};

// clang-format off
const Weight kArabic[] = {
    {0x0621, 2}, {0x0622, 3}, {0x0623, 3}, {0x0625, 3}, {0x0627, 3}, {0x0628, 4}, {0x0629, 5},
    {0x062A, 5}, {0x062B, 6}, {0x062C, 7}, {0x062D, 8}, {0x062E, 9}, {0x062F, 10}, {0x0630, 11},
    {0x0631, 12}, {0x0632, 13}, {0x0633, 14}, {0x0634, 15}, {0x0635, 16}, {0x0636, 17},
    {0x0637, 18}, {0x0638, 19}, {0x0639, 20}, {0x063A, 21}, {0x0641, 22}, {0x0642, 23},
    {0x0643, 24}, {0x0644, 25}, {0x0645, 26}, {0x0646, 27}, {0x0647, 28}, {0x0648, 29},
    {0x0649, 30}, {0x064A, 30},
};
const Weight kPersian[] = {
    {0x0622, 11}, {0x0627, 12}, {0x0626, 13}, {0x0628, 21}, {0x067E, 22}, {0x062A, 31},
    {0x062B, 32}, {0x062C, 41}, {0x0686, 42}, {0x062D, 43}, {0x062E, 44}, {0x062F, 51},
    {0x0630, 52}, {0x0631, 61}, {0x0632, 62}, {0x0698, 63}, {0x0633, 71}, {0x0634, 72},
    {0x0635, 81}, {0x0636, 82}, {0x0637, 91}, {0x0638, 92}, {0x0639, 101}, {0x063A, 102},
    {0x0641, 111}, {0x0642, 112}, {0x0643, 121}, {0x06A9, 122}, {0x06AF, 131}, {0x0644, 141},
    {0x0645, 151}, {0x0646, 161}, {0x0648, 171}, {0x0647, 181}, {0x0649, 191}, {0x064A, 192},
    {0x06CC, 193}, {0x0621, 201}, {0x0629, 202},
};
// clang-format on

bool IsArabicDigit(char16_t c) {
    return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

template <std::size_t N>
int WeightOf(char16_t c, const Weight (&table)[N]) {
    if (IsArabicDigit(c))
        return 1;
    for (const Weight& row : table) {
        if (row.c == c)
            return row.weight;
    }
    return 0;
}

bool IsArabicBlock(char16_t c) {
    return c >= 0x0600 && c <= 0x06FF;
}

// Characters of the Arabic block compare by weight, equal weights as equal characters.
template <std::size_t N>
int CompareByArabicWeights(const char16_t* a, const char16_t* b, const Weight (&table)[N]) {
    return DicCollateWalk(a, b, [&table](char16_t x, char16_t y) {
        if (IsArabicBlock(x) || IsArabicBlock(y))
            return DicSign(WeightOf(x, table) - WeightOf(y, table));
        return DicSign(x - y);
    });
}

bool IsDevanagariLetter(char16_t c) {
    return (c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FB) ||
           (c >= 0x0840 && c <= 0x084A);
}

int DevanagariClass(char16_t c) {
    if (c >= 0x0900 && c <= 0x0903)
        return 1;
    if (c >= 0x0904 && c <= 0x0935)
        return 2;
    if (c == 0x0936 || c == 0x084B)
        return 3;
    if (c >= 0x0937 && c <= 0x0939)
        return 4;
    if (c >= 0x093E && c <= 0x094D)
        return 5;
    return 0;
}

bool IsSkippedSign(char16_t c) {
    return c == 0x093C || c == 0x093D;  // nukta, avagraha
}

// The value a Japanese key's character compares by: hiragana, and for the long-vowel mark the
// vowel of the character before it (or that character itself when it has no vowel).
char16_t KanaValue(char16_t c, char16_t previous, bool first) {
    if (c != 0x30FC)
        return static_cast<char16_t>(DicFoldToHiragana(c));
    if (first)
        return 0x3042;  // あ
    std::uint16_t vowel = 0;
    DicKanaVowel(previous, &vowel);
    return vowel != 0 ? static_cast<char16_t>(vowel) : previous;
}

int CompareKanaValues(char16_t x, char16_t y) {
    constexpr char16_t kVu = 0x3094;  // ゔ sorts among the small and plain vowels, after ぅ
    if (x == y)
        return 0;
    if (x == kVu)
        return y < 0x3047 ? 1 : -1;
    if (y == kVu)
        return x < 0x3047 ? -1 : 1;
    return x < y ? -1 : 1;
}

}  // namespace

int DicCompareArabic(const char16_t* a, const char16_t* b) {
    return CompareByArabicWeights(a, b, kArabic);
}

int DicComparePersian(const char16_t* a, const char16_t* b) {
    return CompareByArabicWeights(a, b, kPersian);
}

int DicCompareDevanagari(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        // A nukta or avagraha is passed over once at each step, in either key.
        if (IsSkippedSign(*a))
            ++a;
        if (IsSkippedSign(*b))
            ++b;
        if (*a == 0 || *b == 0)
            return *a != 0 ? 1 : (*b != 0 ? -1 : 0);
        if (IsDevanagariLetter(*a) && IsDevanagariLetter(*b)) {
            const int classA = DevanagariClass(*a);
            const int classB = DevanagariClass(*b);
            if (classA != classB)
                return classA < classB ? -1 : 1;
            if (classA == 1 || classA == 3 || *a == *b)
                continue;
            return *a < *b ? -1 : 1;
        }
        if (*a != *b)
            return *a < *b ? -1 : 1;
    }
}

int DicCompareJapanese(const char16_t* a, const char16_t* b) {
    char16_t previousA = 0;
    char16_t previousB = 0;
    for (std::size_t i = 0;; ++i) {
        if (a[i] == 0 || b[i] == 0)
            return a[i] != 0 ? 1 : (b[i] != 0 ? -1 : 0);
        // Each mark takes its vowel from the value before it, so "かーー" reads "かああ".
        previousA = KanaValue(a[i], previousA, i == 0);
        previousB = KanaValue(b[i], previousB, i == 0);
        if (const int result = CompareKanaValues(previousA, previousB))
            return result;
    }
}
