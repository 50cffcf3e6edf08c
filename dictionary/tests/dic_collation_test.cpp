// Headword collation by dictionary id: one table per family of orders with the pairs that
// show each order's moved letters, weights and groups, and the dispatch by id and key form.
#include "engine/dic_code_page_table.h"
#include "engine/dic_collation.h"
#include "engine/dic_collation_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WideCase {
    std::uint32_t id;
    const char16_t* a;
    const char16_t* b;
    int expected;
};

void CheckWide(const WideCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const WideCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " id 0x" << std::hex << c.id);
        EXPECT_EQ(DicCompareKeys(c.a, c.b, c.id, 0, nullptr), c.expected);
        EXPECT_EQ(DicCompareKeys(c.b, c.a, c.id, 0, nullptr), -c.expected);
    }
}

TEST(DicCollationTest, MovedLetters) {
    const WideCase kCases[] = {
        // Spanish: ñ after n, Ñ after N; against other characters by code.
        {0x107, u"nz", u"ña", -1},
        {0x107, u"ña", u"oa", -1},
        {0x107, u"Ñ", u"N", 1},
        {0x107, u"Ñ", u"O", -1},
        {0x107, u"ñ", u"\u00E9", 1},
        {0x107, u"ñ", u"Ñ", 1},
        // German: ß after s.
        {0x10B, u"sz", u"ß", -1},
        {0x10B, u"ß", u"ta", -1},
        {0x801, u"ß", u"ä", -1},
        // Vietnamese: đ after d.
        {0x115, u"dz", u"đ", -1},
        {0x115, u"đ", u"ea", -1},
        // Cyrillic: Ґ counts as Г; Є after Е; І and Ї after З.
        {0x203, u"Ґа", u"Га", 0},
        {0x203, u"ґ", u"г", 0},
        {0x203, u"Е", u"Є", -1},
        {0x203, u"Є", u"Ж", -1},
        {0x203, u"з", u"і", -1},
        {0x203, u"ї", u"и", -1},
        {0x203, u"і", u"ї", -1},
        {0x203, u"І", u"Ј", -1},  // Ј is outside А-Я: unit order
        // Nordic: the five vowels by weight after everything up to U+00FF.
        {0x80C, u"zz", u"Æ", -1},
        {0x80C, u"Ö", u"æ", -1},
        {0x80C, u"Å", u"Ä", -1},
        {0x80C, u"ö", u"\u0100", -1},
        // Turkish: I before İ, ı before i, Ç between C and D.
        {0x808, u"I", u"İ", -1},
        {0x808, u"ı", u"i", -1},
        {0x808, u"C", u"Ç", -1},
        {0x808, u"Ç", u"D", -1},
        {0x808, u"h", u"ı", -1},
        {0x808, u"ü", u"v", -1},
    };
    CheckWide(kCases, std::size(kCases));
}

TEST(DicCollationTest, ScriptWeights) {
    const WideCase kCases[] = {
        // Arabic: the alif forms weigh the same, ta marbuta weighs as ta, digits come first.
        {0xA01, u"أ", u"ا", 0},
        {0xA01, u"ة", u"ت", 0},
        {0xA01, u"١", u"ء", -1},
        {0xA01, u"ي", u"ى", 0},
        {0xA01, u"ب", u"a", 1},  // a non-Arabic character weighs 0 against Arabic
        {0xA01, u"a", u"b", -1},
        // Persian: پ between ب and ت, ک after ك, ی last of the ya forms.
        {0xA10, u"ب", u"پ", -1},
        {0xA10, u"پ", u"ت", -1},
        {0xA10, u"ك", u"ک", -1},
        {0xA10, u"ي", u"ی", -1},
        {0xA10, u"ی", u"ء", -1},
        // Devanagari: nukta and avagraha are skipped; signs (class 1) are equal.
        {0xA0A, u"क\u093Cख", u"कख", 0},
        {0xA0A, u"कं", u"कँ", 0},
        {0xA0A, u"का", u"कि", -1},
        {0xA0A, u"क", u"श", -1},  // class 2 before class 3
        {0xA0A, u"श", u"ष", -1},  // class 3 before class 4
        // Japanese: katakana equals hiragana; the long-vowel mark is the vowel before it.
        {0x00E, u"カ", u"か", 0},
        {0x00E, u"かー", u"かあ", 0},
        {0x00E, u"ーか", u"あか", 0},
        {0x00E, u"キーー", u"きいい", 0},
        {0x00E, u"ゔ", u"ぅ", 1},
        {0x00E, u"ゔ", u"ぇ", -1},
        {0x00E, u"ヶ", u"け", 0},
    };
    CheckWide(kCases, std::size(kCases));
}

TEST(DicCollationTest, Korean) {
    const WideCase kCases[] = {
        {0x001, u"\u3131", u"\u1100", 0},  // compatibility and conjoining jamo are one group
        {0x001, u"\u1100", u"\uAC00", -1},
        {0x001, u"\uAC00", u"\uAC01", -1},  // within a syllable group: by code
        {0x001, u"\uAE4B", u"\uE1A7", -1},  // old Hangul of weight 2 after every syllable of 2
        {0x001, u"\uE1A7", u"\uAE4C", -1},  // and before the next group
        {0x001, u"\uAC13", u"\uE0E0", -1},  // U+E0E0 sorts as 갓, just after it
        {0x001, u"\uE0E0", u"\uAC14", -1},
        {0x001, u"a", u"b", -1},
        {0x001, u"z", u"\u3131", -1},      // any other character weighs 0
        {0x001, u"\uEF69", u"\uC774", 1},  // a replaced syllable of the U+EFxx block
        {0x001, u"\u314F", u"\u1161", 1},  // vowels form one group compared by code
        {0xFE01, u"\u3134", u"\uB098", -1},
    };
    CheckWide(kCases, std::size(kCases));
}

TEST(DicCollationTest, EightBitOrders) {
    struct Case {
        std::uint32_t id;
        const char* a;
        const char* b;
        int expected;
    };
    const Case kCases[] = {
        {0x107, "\xE9", "a", -1},  // Spanish 8-bit: other bytes from 0x80 sort before ASCII
        {0x107, "n", "\xF1", -1},     {0x107, "\xF1", "o", -1},
        {0x10B, "s", "\xDF", -1},                               // German 8-bit
        {0x10B, "\xDF", "t", -1},     {0x000, "\xE9", "a", 1},  // unit ids compare bytes unsigned
        {0x0FFF, "\xE9", "a", 1},      // an id not in the table: bytes, whatever the flag says
        {0x001, "a", "\xB0\xA1", -1},  // Korean 8-bit: double-byte after single-byte
        {0x001, "\x80", "", -1},       // single bytes compare signed
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a << " id 0x" << std::hex << c.id);
        EXPECT_EQ(DicCompareKeys(c.a, c.b, c.id, 1, nullptr), c.expected);
        EXPECT_EQ(DicCompareKeys(c.b, c.a, c.id, 1, nullptr), -c.expected);
    }
    // An id not in the table compares bytes for UTF-16 keys too: the low byte first.
    const char16_t wideA[] = {0x0102, 0};
    const char16_t wideB[] = {0x0201, 0};
    EXPECT_EQ(DicCompareKeys(wideA, wideB, 0x0FFF, 0, nullptr), 1);
}

// Korean 8-bit keys compare through the engine's code page table: two pairs whose table values
// are in the opposite order of their bytes sort by the values; a pair the table does not know
// makes the rest of the keys compare by bytes.
TEST(DicCollationTest, Korean8BitUsesTheEnginesTable) {
    std::vector<std::uint16_t> table(kDicCodePageTableRows * kDicCodePageTableColumns, 0);
    const auto cell = [&](std::uint8_t lead, std::uint8_t trail) -> std::uint16_t& {
        return table[(lead - 0x81) * kDicCodePageTableColumns + DicCodePageTableColumn(trail)];
    };
    cell(0xB0, 0xA1) = 0xAC01;
    cell(0xB0, 0xA2) = 0xAC00;
    EXPECT_EQ(DicCompareKeys("\xB0\xA1", "\xB0\xA2", 0x001, 1, table.data()), 1);
    EXPECT_EQ(DicCompareKeys("\xB0\xA1x", "\xB0\xA1y", 0x005, 1, table.data()), -1);
    EXPECT_EQ(DicCompareKeys("\xB0\xA1", "\xB0\xA1", 0x001, 1, table.data()), 0);
    EXPECT_EQ(DicCompareKeys("\xB0\xA1", "\xB0\xA2", 0x001, 1, nullptr), -1);   // bytes decide
    EXPECT_EQ(DicCompareKeys("\xB0", "\xB0\xA2", 0x001, 1, table.data()), -1);  // cut pair
}

TEST(DicCollationTest, NullsAndLengths) {
    EXPECT_EQ(DicCompareKeys(nullptr, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(DicCompareKeys(nullptr, u"", 0, 0, nullptr), -1);
    EXPECT_EQ(DicCompareKeys(u"", nullptr, 0x001, 0, nullptr), 1);
    EXPECT_EQ(DicCompareKeys(u"ab", u"abc", 0x80C, 0, nullptr), -1);
    EXPECT_EQ(DicCompareKeys("ab", "abc", 0x001, 1, nullptr), -1);
    EXPECT_EQ(DicCompareLocators(0xFF000005, 0x00000005), 0);
    EXPECT_EQ(DicCompareLocators(0x00000004, 0xFF000005), -1);
}

}  // namespace

namespace {

// The unit order's own loop against the general walk with a unit comparison, on keys that
// share prefixes, end at every point and hold units above the signed 16-bit range.
TEST(DicCollationTest, UnitOrderAgreesWithTheGeneralWalk) {
    const char16_t kUnits[] = {u'a', u'b', u' ', u'\u00E9', u'\u00F1', u'\uAC00', u'\uFFFF'};
    std::vector<std::u16string> keys = {u""};
    for (std::size_t i = 0; keys.size() < 400; ++i) {
        std::u16string longer = keys[i / 3];
        longer += kUnits[(i * 5 + i / 7) % std::size(kUnits)];
        keys.push_back(longer);
    }
    auto plain = [](const char16_t* a, const char16_t* b) {
        return DicCollateWalk(a, b, [](char16_t x, char16_t y) { return DicSign(x - y); });
    };
    for (const std::u16string& a : keys)
        for (const std::u16string& b : keys)
            ASSERT_EQ(DicCompareUnits(a.c_str(), b.c_str()), plain(a.c_str(), b.c_str()))
                << testing::PrintToString(a) << " " << testing::PrintToString(b);
}

}  // namespace
