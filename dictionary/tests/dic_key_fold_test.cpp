// Character folding of the keys: a sample of every block, including the entries that look odd
// but are bound by the stored keys, and the Latin keys built from them.
#include "engine/dic_key_fold.h"
#include "engine/dic_key_writer.h"
#include "engine/dic_latin_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FoldFn = char16_t* (*)(char16_t*, std::uint16_t);

// One character and the whole text it folds to, which may be several units or none. The routine's
// name serves only to identify a failing case.
struct FoldCase {
    const char* routine;
    FoldFn fold;
    std::uint16_t c;
    const char16_t* expected;
};

TEST(DicKeyFoldTest, Blocks) {
    // An empty expected text means that the character adds nothing to a key; it is not an error.
    // Neighbours and case pairs do not predict each other: U+2171 gives "ii" but U+2170 nothing,
    // and U+24D2 gives "c" but U+24D3 nothing. Filling such a gap would change the keys built from
    // these characters.
    const FoldCase kCases[] = {
        {"ascii", DicFoldAscii, u'Q', u"q"},
        {"ascii", DicFoldAscii, u'$', u"s"},
        {"ascii", DicFoldAscii, u'@', u"a"},
        {"ascii", DicFoldAscii, u' ', u""},
        {"ascii", DicFoldAscii, u'/', u""},
        {"latin1", DicFoldLatin1, 0x00BD, u"1/2"},
        {"latin1", DicFoldLatin1, 0x00B0, u"0"},  // degree: "0" here, "o" in byte text
        {"latin1", DicFoldLatin1, 0x00C6, u"ae"},
        {"latin1", DicFoldLatin1, 0x00DF, u"\u00DF"},  // sharp s stays
        {"latin1", DicFoldLatin1, 0x00DE, u"\u00DE"},
        {"latin1", DicFoldLatin1, 0x00F7, u"\u00F7"},
        {"latin1", DicFoldLatin1, 0x00FF, u"y"},
        {"latin1", DicFoldLatin1, 0x00B4, u"'"},
        {"extA", DicFoldLatinExtA, 0x0104, u""},   // capital A with ogonek gives nothing...
        {"extA", DicFoldLatinExtA, 0x0105, u"a"},  // ...its small letter "a"
        {"extA", DicFoldLatinExtA, 0x0130, u""},
        {"extA", DicFoldLatinExtA, 0x0131, u""},
        {"extA", DicFoldLatinExtA, 0x0152, u"oe"},
        {"extA", DicFoldLatinExtA, 0x017E, u"z"},
        {"extB", DicFoldLatinExtB, 0x01B0, u"u"},
        {"extB", DicFoldLatinExtB, 0x01B1, u""},
        {"extAdd", DicFoldLatinExtAdditional, 0x1EA0, u"a"},
        {"extAdd", DicFoldLatinExtAdditional, 0x1EAA, u""},
        {"extAdd", DicFoldLatinExtAdditional, 0x1EC7, u"e"},
        {"extAdd", DicFoldLatinExtAdditional, 0x1EF9, u"y"},
        {"numbers", DicFoldNumberForms, 0x2167, u"viii"},
        {"numbers", DicFoldNumberForms, 0x2169, u"x"},
        {"numbers", DicFoldNumberForms, 0x2170, u""},
        {"numbers", DicFoldNumberForms, 0x2171, u"ii"},
        {"circled", DicFoldCircled, 0x24D2, u"c"},
        {"circled", DicFoldCircled, 0x24D3, u""},
        {"full", DicFoldFullWidth, 0xFF21, u"a"},
        {"full", DicFoldFullWidth, 0xFF5A, u"z"},
        {"full", DicFoldFullWidth, 0xFF10, u""},
        {"full", DicFoldFullWidth, 0xFFE6, u"w"},
        {"privLatin", DicFoldPrivateLatin, 0xE033, u"sh"},
        {"privLatin", DicFoldPrivateLatin, 0xE07A, u"z"},
        {"privLatin", DicFoldPrivateLatin, 0xF8F3, u"e"},
        {"privLatin", DicFoldPrivateLatin, 0xE0C8, u"s"},
        {"phonetic", DicFoldPrivatePhonetic, 0xA100, u""},
        {"phonetic", DicFoldPrivatePhonetic, 0xA39D, u"aw"},
        {"phonetic", DicFoldPrivatePhonetic, 0xA302, u""},
        {"fe0", DicFoldPrivateFE0, 0xFE1A, u"3"},
        {"fe7", DicFoldPrivateFE7, 0xFE96, u"5"},
        {"fe7", DicFoldPrivateFE7, 0xFE8B, u""},
        {"1c5", DicFoldPrivate1C5, 0x1C6C, u"pf"},
        {"tonos", DicFoldGreekTonos, 0x03AC, u"\u03B1"},
        {"tonos", DicFoldGreekTonos, 0x03CD, u"\u03C5"},
        {"tonos", DicFoldGreekTonos, 0x03B1, u""},
    };
    for (const FoldCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.routine << " U+" << std::hex << c.c);
        char16_t out[kDicFoldUnits];
        // The result is read through the returned pointer up to its terminator, so a fold has to
        // end its text even when that text is empty.
        EXPECT_EQ(std::u16string(c.fold(out, c.c)), std::u16string(c.expected));
    }
}

TEST(DicKeyFoldTest, ByteTextDiffersInThreeBytes) {
    struct Case {
        std::uint8_t c;
        const char* expected;
    };
    // 0xB0 gives "o" here, where the UTF-16 routine gives "0". 0xBD and 0xDF fold as they do
    // there, the second staying a single raw byte.
    const Case kCases[] = {
        {0xB0, "o"}, {0xB6, "\xB6"}, {0xBF, "?"}, {0xBD, "1/2"}, {0xC9, "e"}, {0xDF, "\xDF"},
    };
    for (const Case& c : kCases) {
        // The cast makes the trace print a number; a std::uint8_t would print as a character.
        SCOPED_TRACE(static_cast<int>(c.c));
        char out[kDicFoldUnits];
        EXPECT_STREQ(DicFoldLatin1Bytes(out, c.c), c.expected);
    }
}

TEST(DicKeyFoldTest, LowerCyrillic) {
    struct Case {
        std::uint16_t c;
        std::uint16_t expected;
    };
    // The distance to the small letter depends on the range: 0x0401 moves by 0x50, 0x0410 to
    // 0x042F by 0x20, and the paired letters by 1. The parity of the pairs is not uniform: 0x0460
    // is a capital, but so is 0x04C1. Small letters, 0x04C0, 0x04FA and the Latin 0x0041 come back
    // unchanged.
    const Case kCases[] = {
        {0x0401, 0x0451}, {0x0410, 0x0430}, {0x042F, 0x044F}, {0x0430, 0x0430},
        {0x0460, 0x0461}, {0x0461, 0x0461}, {0x04C0, 0x04C0}, {0x04C1, 0x04C2},
        {0x04C2, 0x04C2}, {0x04FA, 0x04FA}, {0x050E, 0x050F}, {0x0041, 0x0041},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(DicLowerCyrillic(c.c), c.expected);
    }
}

TEST(DicLatinKeyTest, BothForms) {
    struct Case {
        const char16_t* text;
        const char16_t* letters;  // DicLatinKey
        const char16_t* all;      // DicLatinKeyAll
    };
    // The two forms part where a fold yields something other than a letter or digit: one half
    // gives "1/2", which DicLatinKey shortens to "12", and sharp s survives only in
    // DicLatinKeyAll. A comma is skipped at the start but ends the key after text, so ",abc" and
    // "abc,def" both give "abc"; a bar or a tab after text ends it too. In "AT&T, Inc" the
    // ampersand becomes "and" before the comma stops the key.
    const Case kCases[] = {
        {u"Rock & Roll", u"rockandroll", u"rockandroll"},
        {u"AT&T, Inc", u"atandt", u"atandt"},
        {u"\u00BD cup", u"12cup", u"1/2cup"},
        {u"Stra\u00DFe", u"strae", u"stra\u00DFe"},
        {u"\u20AC5", u"e5", u"e5"},
        {u"\u0130stanbul", u"stanbul", u"stanbul"},
        {u",abc", u"abc", u"abc"},
        {u"abc,def", u"abc", u"abc"},
        {u"a|b", u"a", u"a"},
        {u"a\tb", u"a", u"a"},
        {u"%U12?ab", u"ab", u"ab"},
        {u"%Uab", u"uab", u"uab"},  // no '?': only the '%' goes
        {u"\uFF43\uFF41\uFF46\u00E9", u"cafe", u"cafe"},
        {u"\u1D04\u2022x", u"cx", u"cx"},
        {u"\u2167", u"viii", u"viii"},
        {u"", u"", u""},
    };
    for (const Case& c : kCases) {
        // The trace gives the length because a narrow stream does not print char16_t text.
        SCOPED_TRACE(testing::Message() << std::u16string(c.text).size() << " units");
        char16_t key[kDicKeyUnits];
        // Both forms write to the same buffer, so this key has to be compared before the next call
        // overwrites it.
        EXPECT_EQ(std::u16string(DicLatinKey(key, kDicKeyUnits, c.text)), c.letters);
        EXPECT_EQ(std::u16string(DicLatinKeyAll(key, kDicKeyUnits, c.text)), c.all);
    }
}

// 127 ampersands would need 381 units: the key is cut at its buffer, and the unit past the
// buffer (a guard) stays untouched.
TEST(DicLatinKeyTest, ExpandingTextIsCutAtTheBuffer) {
    std::u16string text(127, u'&');
    char16_t key[kDicKeyUnits + 1];
    // Lies one unit past the size passed to DicLatinKey, and has to be set before the call for an
    // overrun to show.
    key[kDicKeyUnits] = 0xBEEF;
    DicLatinKey(key, kDicKeyUnits, text.c_str());
    // The key fills the buffer up to the one unit kept for the terminator, even if that leaves
    // only part of an "and" at its end.
    EXPECT_EQ(std::u16string(key).size(), kDicKeyUnits - 1);
    EXPECT_EQ(key[kDicKeyUnits], 0xBEEF);
    EXPECT_EQ(std::u16string(key).substr(0, 6), u"andand");
}

}  // namespace
