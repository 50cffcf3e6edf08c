// Folding of the Latin blocks, the number forms, the full-width forms and the byte twin for
// code page 1252 text. The private-use blocks are in dic_key_fold_private.cpp.
#include "engine/dic_key_fold.h"

#include "engine/dic_key_fold_table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// clang-format off
// Characters of U+0080-U+00FF that are not listed stay as they are.
constexpr DicFoldRange kLatin1[] = {
    {0xA1, 0xA1, "!"}, {0xA2, 0xA2, "c"}, {0xA3, 0xA3, "l"}, {0xA5, 0xA5, "y"},
    {0xA9, 0xA9, "c"}, {0xAA, 0xAA, "a"}, {0xAE, 0xAE, "r"}, {0xB0, 0xB0, "0"},
    {0xB2, 0xB2, "2"}, {0xB3, 0xB3, "3"}, {0xB4, 0xB4, "'"}, {0xB6, 0xB6, "p"},
    {0xB9, 0xB9, "1"}, {0xBA, 0xBA, "o"}, {0xBC, 0xBC, "1/4"}, {0xBD, 0xBD, "1/2"},
    {0xBE, 0xBE, "3/4"}, {0xC0, 0xC5, "a"}, {0xC6, 0xC6, "ae"}, {0xC7, 0xC7, "c"},
    {0xC8, 0xCB, "e"}, {0xCC, 0xCF, "i"}, {0xD0, 0xD0, "d"}, {0xD1, 0xD1, "n"},
    {0xD2, 0xD6, "o"}, {0xD7, 0xD7, "x"}, {0xD8, 0xD8, "o"}, {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"}, {0xE0, 0xE5, "a"}, {0xE6, 0xE6, "ae"}, {0xE7, 0xE7, "c"},
    {0xE8, 0xEB, "e"}, {0xEC, 0xEF, "i"}, {0xF0, 0xF0, "d"}, {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"}, {0xF8, 0xF8, "o"}, {0xF9, 0xFC, "u"}, {0xFD, 0xFD, "y"},
    {0xFF, 0xFF, "y"},
};

// Both ends of a row are included, so the last one sends all six characters U+0179 to U+017E to
// "z". Rows must stay in rising order for the static_assert below.
constexpr DicFoldRange kLatinExtA[] = {
    {0x0100, 0x0103, "a"}, {0x0105, 0x0105, "a"}, {0x0106, 0x0107, "c"},
    {0x010C, 0x010D, "c"}, {0x0110, 0x0111, "d"}, {0x0118, 0x0119, "e"},
    {0x011B, 0x011B, "e"}, {0x011F, 0x011F, "g"}, {0x0128, 0x0129, "i"},
    {0x012B, 0x012B, "i"}, {0x0139, 0x013A, "l"}, {0x0141, 0x0142, "l"},
    {0x0143, 0x0144, "n"}, {0x0148, 0x0148, "n"}, {0x014B, 0x014B, "n"},
    {0x014D, 0x014D, "o"}, {0x0152, 0x0153, "oe"}, {0x0154, 0x0155, "r"},
    {0x0159, 0x0159, "r"}, {0x015A, 0x015B, "s"}, {0x015F, 0x0161, "s"},
    {0x0163, 0x0163, "t"}, {0x0168, 0x0169, "u"}, {0x016B, 0x016B, "u"},
    {0x016D, 0x016D, "u"}, {0x016F, 0x016F, "u"}, {0x0179, 0x017E, "z"},
};

constexpr DicFoldRange kLatinExtB[] = {
    {0x01A0, 0x01A1, "o"}, {0x01AF, 0x01B0, "u"}, {0x01CE, 0x01CE, "a"},
    {0x01F4, 0x01F4, "g"}, {0x01F8, 0x01F8, "n"}, {0x0229, 0x0229, "e"},
};

// Capital and small letters alternate in this block, and many rows hold the small one alone:
// U+1EBF gives "e", while U+1EBE has no row and gives nothing. Widening a row would make new keys
// differ from those stored in existing indexes.
constexpr DicFoldRange kLatinExtAdditional[] = {
    {0x1E05, 0x1E05, "b"}, {0x1E0D, 0x1E0D, "d"}, {0x1E25, 0x1E25, "h"}, {0x1E30, 0x1E30, "k"},
    {0x1E3E, 0x1E3E, "m"}, {0x1E41, 0x1E41, "m"}, {0x1E43, 0x1E43, "m"}, {0x1E45, 0x1E45, "n"},
    {0x1E47, 0x1E47, "n"}, {0x1E54, 0x1E55, "p"}, {0x1E5B, 0x1E5B, "r"}, {0x1E61, 0x1E61, "s"},
    {0x1E63, 0x1E63, "s"}, {0x1E6D, 0x1E6D, "t"}, {0x1E81, 0x1E82, "w"},
    {0x1EA0, 0x1EA9, "a"}, {0x1EAB, 0x1EAB, "a"}, {0x1EAD, 0x1EAD, "a"}, {0x1EAF, 0x1EB1, "a"},
    {0x1EB3, 0x1EB3, "a"}, {0x1EB5, 0x1EB5, "a"}, {0x1EB7, 0x1EB7, "a"},
    {0x1EB8, 0x1EB9, "e"}, {0x1EBB, 0x1EBB, "e"}, {0x1EBD, 0x1EBD, "e"}, {0x1EBF, 0x1EBF, "e"},
    {0x1EC1, 0x1EC1, "e"}, {0x1EC3, 0x1EC3, "e"}, {0x1EC5, 0x1EC5, "e"}, {0x1EC7, 0x1EC7, "e"},
    {0x1EC9, 0x1ECB, "i"},
    {0x1ECC, 0x1ECD, "o"}, {0x1ECF, 0x1ED1, "o"}, {0x1ED3, 0x1ED3, "o"}, {0x1ED5, 0x1ED5, "o"},
    {0x1ED7, 0x1ED7, "o"}, {0x1ED9, 0x1EDB, "o"}, {0x1EDD, 0x1EDD, "o"}, {0x1EDF, 0x1EDF, "o"},
    {0x1EE1, 0x1EE1, "o"}, {0x1EE3, 0x1EE3, "o"},
    {0x1EE4, 0x1EE5, "u"}, {0x1EE7, 0x1EE7, "u"}, {0x1EE9, 0x1EE9, "u"}, {0x1EEB, 0x1EEB, "u"},
    {0x1EED, 0x1EED, "u"}, {0x1EEF, 0x1EEF, "u"}, {0x1EF1, 0x1EF1, "u"},
    {0x1EF3, 0x1EF3, "y"}, {0x1EF5, 0x1EF5, "y"}, {0x1EF7, 0x1EF9, "y"},
};

// Each numeral needs a row of its own because no two neighbours share a replacement.
constexpr DicFoldRange kNumberForms[] = {
    {0x2160, 0x2160, "i"}, {0x2161, 0x2161, "ii"}, {0x2162, 0x2162, "iii"},
    {0x2163, 0x2163, "iv"}, {0x2164, 0x2164, "v"}, {0x2165, 0x2165, "vi"},
    {0x2166, 0x2166, "vii"}, {0x2167, 0x2167, "viii"}, {0x2168, 0x2168, "ix"},
    {0x2169, 0x2169, "x"}, {0x216A, 0x216A, "xi"}, {0x216B, 0x216B, "xii"},
    {0x2171, 0x2171, "ii"},
};

// Full-width letters map by arithmetic; the rows hold the signs.
constexpr DicFoldRange kFullWidthSigns[] = {
    {0xFF04, 0xFF04, "s"}, {0xFF20, 0xFF20, "a"}, {0xFF83, 0xFF83, "a"}, {0xFFA1, 0xFFA1, "h"},
    {0xFFE0, 0xFFE0, "c"}, {0xFFE1, 0xFFE1, "l"}, {0xFFE5, 0xFFE5, "y"}, {0xFFE6, 0xFFE6, "w"},
};

// Currency signs the Latin key folds; U+2022 (the bullet) gives nothing.
constexpr DicFoldRange kCurrencySigns[] = {
    {0x2022, 0x2022, ""}, {0x20A4, 0x20A4, "l"}, {0x20A6, 0x20A6, "n"}, {0x20AC, 0x20AC, "e"},
};
// clang-format on

static_assert(DicFoldRowsOrdered(kLatin1) && DicFoldRowsOrdered(kLatinExtA) &&
              DicFoldRowsOrdered(kLatinExtB) && DicFoldRowsOrdered(kLatinExtAdditional) &&
              DicFoldRowsOrdered(kNumberForms) && DicFoldRowsOrdered(kFullWidthSigns) &&
              DicFoldRowsOrdered(kCurrencySigns));

// The replacement of every character of U+0080-U+00FF with its terminator, worked out from
// kLatin1 when the engine is compiled: nearly every European key folds Latin-1 letters, and a
// look-up costs less than the search of the rows.
struct Latin1Fold {
    // Sized for the longest text in kLatin1, three characters such as "1/4", and its terminator. A
    // longer replacement there would need a larger array here.
    char16_t units[4];
};
// The entry for a character is at its code minus 0x80, so U+00E9 is entry 0x69 and holds "e".
constexpr std::array<Latin1Fold, 0x80> kLatin1Folds = [] {
    // The braces zero every unit. The loops below store no terminators and rely on these zeros for
    // them.
    std::array<Latin1Fold, 0x80> folds{};
    // The counter is wider than a byte so that it can reach 0x100 and end the loop; an 8-bit one
    // would wrap from 0xFF to 0.
    for (std::uint16_t c = 0x80; c <= 0xFF; ++c) {
        Latin1Fold& fold = folds[c - 0x80];
        const DicFoldRange* row = DicFindFoldRange(kLatin1, c);
        // U+00DF, for example, has no row and becomes its own one-character replacement.
        if (row == nullptr) {
            fold.units[0] = c;  // unlisted characters stay as they are
            continue;
        }
        for (std::size_t i = 0; row->text[i] != 0; ++i)
            fold.units[i] = static_cast<unsigned char>(row->text[i]);
    }
    return folds;
}();

// Writes a string of at most one character and always stores two units. Passing 0 gives the empty
// string, which is how the callers express a character that folds to nothing.
char16_t* WriteOne(char16_t* out, char16_t c) {
    out[0] = c;
    out[1] = 0;
    return out;
}

}  // namespace

char16_t* DicFoldAscii(char16_t* out, std::uint16_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '?')
        return WriteOne(out, c);
    // Capitals lie 0x20 below their small letters in ASCII: 'A' is 0x41 and 'a' is 0x61.
    if (c >= 'A' && c <= 'Z')
        return WriteOne(out, static_cast<char16_t>(c + 0x20));
    if (c == '$')
        return WriteOne(out, u's');
    if (c == '@')
        return WriteOne(out, u'a');
    // Punctuation such as '-' ends here and disappears from the key, as would any value above
    // 0x7F.
    return WriteOne(out, 0);
}

char16_t* DicFoldLatin1(char16_t* out, std::uint16_t c) {
    // This also guards the look-up below, whose index c - 0x80 is valid only for the 128
    // characters of the block.
    if (c < 0x80 || c > 0xFF)
        return WriteOne(out, c);  // no row outside the block
    const Latin1Fold& fold = kLatin1Folds[c - 0x80];
    // Copies all four units whatever the length of the replacement, so out needs room for four
    // even when the result is a single letter. The units after the text are zeros and terminate
    // it.
    std::copy(std::begin(fold.units), std::end(fold.units), out);
    return out;
}

char16_t* DicFoldLatinExtA(char16_t* out, std::uint16_t c) {
    return DicFoldByTable(out, kLatinExtA, c);
}

char16_t* DicFoldLatinExtB(char16_t* out, std::uint16_t c) {
    return DicFoldByTable(out, kLatinExtB, c);
}

char16_t* DicFoldLatinExtAdditional(char16_t* out, std::uint16_t c) {
    return DicFoldByTable(out, kLatinExtAdditional, c);
}

char16_t* DicFoldNumberForms(char16_t* out, std::uint16_t c) {
    return DicFoldByTable(out, kNumberForms, c);
}

// The 0 passed for any other character makes WriteOne store an empty string, so out is valid in
// both cases.
char16_t* DicFoldCircled(char16_t* out, std::uint16_t c) {
    return WriteOne(out, c == 0x24D2 ? u'c' : 0);
}

// Letters are handled before the table because each alphabet is one unbroken run of 26. Whatever
// is neither a letter nor a listed sign, full-width digits included, gives nothing.
char16_t* DicFoldFullWidth(char16_t* out, std::uint16_t c) {
    // Subtracting the full-width capital A and adding the small 'a' changes width and case in one
    // step: U+FF23 is 2 past the start and gives 'c'.
    if (c >= 0xFF21 && c <= 0xFF3A)
        return WriteOne(out, static_cast<char16_t>(c - 0xFF21 + 'a'));
    if (c >= 0xFF41 && c <= 0xFF5A)
        return WriteOne(out, static_cast<char16_t>(c - 0xFF41 + 'a'));
    return DicFoldByTable(out, kFullWidthSigns, c);
}

// Callers must test the result before reading out. The bullet returns 1 with an empty string,
// meaning that it was recognised and folds to nothing, whereas 0 leaves out as it was.
int DicFoldCurrencySign(char16_t* out, std::uint16_t c) {
    const DicFoldRange* row = DicFindFoldRange(kCurrencySigns, c);
    if (row == nullptr)
        return 0;
    DicWriteFold(out, row->text);
    return 1;
}

// A null text after the tests below means that the byte is kept. That covers 0xB6, which bypasses
// its "p" row in kLatin1, and bytes without a row, such as those from 0x80 to 0xA0.
char* DicFoldLatin1Bytes(char* out, std::uint8_t c) {
    // The byte text of code page 1252 folds as its Latin-1 twin but for three bytes.
    const char* text = nullptr;
    // Decided before the table is searched, since the row for 0xB0 would give "0" instead.
    if (c == 0xB0)
        text = "o";
    else if (c == 0xBF)
        text = "?";
    else if (c != 0xB6) {
        const DicFoldRange* row = DicFindFoldRange(kLatin1, c);
        if (row != nullptr)
            text = row->text;
    }
    if (text == nullptr) {
        out[0] = static_cast<char>(c);
        // A zero byte is its own terminator, so the index stays 0 and one byte is written; any
        // other byte gets its terminator at index 1.
        out[c != 0 ? 1 : 0] = 0;
        return out;
    }
    std::uint32_t i = 0;
    // The replacements reached here have at most three characters, so with the terminator no more
    // than four bytes are written.
    for (; text[i] != 0; ++i)
        out[i] = text[i];
    out[i] = 0;
    return out;
}
