// Character classes: the script class of UTF-16 characters at the edges of the engine's
// ranges, and the code-page pair classes checked against the platform's code page 949 and 936
// mappings (a pair the engine calls Hangul or Han must be one in the published table).
#include "engine/dic_char_class.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Most bounds are tested from both sides, with neighbours on different sides of them: U+2115 is
// Latin and U+2116 is not, U+D7AF is Hangul and U+D7B0 is Han. Moving such a bound by one in
// DicScriptClass makes one row of the pair fail.
TEST(DicCharClassTest, ScriptClassAtTheRangeEdges) {
    struct Case {
        std::uint16_t c;
        std::uint32_t expected;
    };
    // The expected values follow the engine's own ranges, not Unicode's. U+D7AF lies past the last
    // syllable U+D7A3 and still counts as Hangul, and U+D7B0 is Han here although Unicode places
    // conjoining jamo there.
    const Case kCases[] = {
        {u'A', kDicClassLatin},    {u'z', kDicClassLatin},    {0x00D7, kDicClassOther},
        {0x2115, kDicClassLatin},  {0x2116, kDicClassOther},  {u'5', kDicClassDigit},
        {0xAC00, kDicClassHangul}, {0xD7AF, kDicClassHangul}, {0xD7B0, kDicClassHan},
        {0x4E00, kDicClassHan},    {0x3042, kDicClassKana},   {0x0416, kDicClassCyrillic},
        {0x0628, kDicClassArabic}, {0x0E01, kDicClassThai},   {0x0915, kDicClassDevanagari},
        {0x03B1, kDicClassGreek},  {0xE7C7, kDicClassLatin},  {0xE7C6, kDicClassHangul},
        {u' ', kDicClassOther},    {0xFF21, kDicClassLatin},  {0xF8C2, kDicClassLatin},
        {0xF8C1, kDicClassHan},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(DicScriptClass(c.c), c.expected);
    }
}

// The loop checks one direction only: a pair named Hangul or Han must decode to such a character.
// The other direction, a pair the engine fails to name, shows up in the two totals at the end.
TEST(DicCharClassTest, Cp949PairsNamedHangulOrHanAreSoInTheCodePage) {
    int hangul = 0;
    int han = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        // The trail range runs over gaps of code page 949 such as 0x5B to 0x60. A pair there that
        // was classed Hangul or Han would not convert, and the assertion on the result would stop
        // the test.
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const std::uint32_t cls =
                DicClassifyCp949(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            if (cls != kDicClassHangul && cls != kDicClassHan)
                continue;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            WCHAR wide[2] = {};
            // MB_ERR_INVALID_CHARS makes the call return 0 for an invalid pair instead of writing
            // a substitute. With room for two units, bytes read as two separate characters would
            // return 2, so a result of 1 means the pair is one character.
            const int written = MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2);
            SCOPED_TRACE(lead * 256 + trail);
            ASSERT_EQ(written, 1);
            if (cls == kDicClassHangul) {
                ++hangul;
                const bool syllable = wide[0] >= 0xAC00 && wide[0] <= 0xD7A3;
                // U+3131 to U+318E is 94 code points, one for each trail of row 0xA4. The pair A4
                // D4 decodes into this range too, but the engine calls it a symbol, which is why
                // the total adds 93.
                const bool jamo = wide[0] >= 0x3131 && wide[0] <= 0x318E;
                EXPECT_TRUE(syllable || jamo);
            } else {
                ++han;
                EXPECT_TRUE((wide[0] >= 0x4E00 && wide[0] <= 0x9FFF) ||
                            (wide[0] >= 0xF900 && wide[0] <= 0xFAFF));
            }
        }
    }
    // 11172 syllables and the 94 compatibility jamo less the one symbol in their row (A4 D4).
    EXPECT_EQ(hangul, 11172 + 93);
    // 4888 is 52 full rows of 94 trails, leads 0xCA to 0xFD.
    EXPECT_EQ(han, 4888);
}

TEST(DicCharClassTest, Cp949SymbolAndInvalidPairs) {
    struct Case {
        std::uint8_t lead;
        std::uint8_t trail;
        std::uint32_t expected;
    };
    // Several rows stand on both sides of an edge: A2 E7 is a symbol and A2 E8 is unassigned, C6
    // 52 is Hangul and C6 53 is not. Trails 0x40 and 0xFF lie just outside the range 0x41 to 0xFE,
    // so they must give kDicClassOther even under the Hangul lead 0xB0.
    const Case kCases[] = {
        {0xA1, 0xA1, kDicClassSymbol}, {0xA2, 0xE7, kDicClassSymbol},
        {0xA2, 0xE8, kDicClassOther},  {0xA4, 0xD4, kDicClassSymbol},
        {0xA5, 0xAB, kDicClassOther},  {0xAA, 0xA1, kDicClassKana},
        {0xAC, 0xC2, kDicClassOther},  {0xAC, 0xD1, kDicClassCyrillic},
        {0xC9, 0xA1, kDicClassOther},  {0xFE, 0xA1, kDicClassOther},
        {0xB0, 0x40, kDicClassOther},  {0xB0, 0xFF, kDicClassOther},
        {0xC6, 0x52, kDicClassHangul}, {0xC6, 0x53, kDicClassOther},
        {0xC7, 0x41, kDicClassOther},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.lead * 256 + c.trail);
        EXPECT_EQ(DicClassifyCp949(c.lead, c.trail), c.expected);
    }
}

TEST(DicCharClassTest, Cp936AndCp950Pairs) {
    // Lead 0x80 decides the class alone, so the result must not change with the trail, even for
    // 0x00 or 0xFF.
    for (int trail : {0x00, 0x41, 0xFF})
        EXPECT_EQ(DicClassifyCp936(0x80, static_cast<std::uint8_t>(trail)), kDicClassSingle80);
    struct Case {
        std::uint8_t lead;
        std::uint8_t trail;
        std::uint32_t expected936;
        std::uint32_t expected950;
    };
    const Case kCases[] = {
        {0xB0, 0xA1, kDicClassHan, kDicClassHan},
        {0xA4, 0xA1, kDicClassKana, kDicClassHan},
        {0xA1, 0xA1, kDicClassSymbol, kDicClassSymbol},
        {0xFE, 0x50, kDicClassOther, kDicClassOther},
        {0xA3, 0x74, kDicClassOther, kDicClassHan},
        {0xF9, 0xDD, kDicClassOther, kDicClassSymbol},
        {0xC7, 0xA1, kDicClassHan, kDicClassOther},
        {0xA8, 0x40, kDicClassSymbol, kDicClassHan},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.lead * 256 + c.trail);
        EXPECT_EQ(DicClassifyCp936(c.lead, c.trail), c.expected936);
        EXPECT_EQ(DicClassifyCp950(c.lead, c.trail), c.expected950);
    }
}

// All 72 x 94 = 6768 pairs must be classed Han. Those the platform can convert must also be Han by
// DicScriptClass, which ties the byte classifier to the UTF-16 one; a pair it refuses is held only
// to the first check.
TEST(DicCharClassTest, Cp936HanPairsAreIdeographsInTheCodePage) {
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            ASSERT_EQ(
                DicClassifyCp936(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)),
                kDicClassHan);
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            WCHAR wide[2] = {};
            if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) == 1) {
                SCOPED_TRACE(lead * 256 + trail);
                EXPECT_EQ(DicScriptClass(wide[0]), kDicClassHan);
            }
        }
    }
}

}  // namespace
