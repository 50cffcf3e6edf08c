// Per-dictionary headword rules: special headwords and their forms, the first character of a
// dictionary, which query characters a dictionary accepts, and text kinds and classes.
#include "engine/dic_char_class.h"
#include "engine/dic_query_checks.h"
#include "engine/dic_headword_rules.h"
#include "engine/dic_text_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns the 16-bit form as a string that can be compared. The buffer is not initialised, so the
// function must write a terminator even when it merely copies the text.
std::u16string Form16(std::uint32_t id, const char16_t* text) {
    char16_t out[64];
    // The 1 selects 16-bit text, and the 64 counts units, not bytes.
    DicSpecialHeadwordForm(id, 1, out, 64, text);
    return out;
}

TEST(DicHeadwordRulesTest, SpecialHeadwords) {
    struct Case {
        std::uint32_t id;
        const char16_t* headword;
        // Being special and having a form are separate answers: under 0x010C "ear, nose" is
        // special, yet its form is the unchanged text.
        int special;
        const char16_t* form;
    };
    // How much of the text must match depends on the dictionary. 0x0100 wants the whole text, so
    // "9110" is not special, while 0x0106 looks at the first four characters and accepts "9-11
    // attacks". The form then replaces the whole text, including the part that was not compared.
    const Case kCases[] = {
        {0x0100, u"911", 1, u"nine11"},
        {0x0100, u"9110", 0, u"9110"},
        {0x0106, u"9-11 attacks", 1, u"nineeleven"},  // first four characters
        {0x0106, u"24/7", 1, u"twentyfourseven"},
        {0x010C, u"9112", 1, u"nineoneone"},
        {0x010C, u"ear, nose", 1, u"ear, nose"},  // special, but its form needs the whole text
        {0x010C, u"ear, nose and throat specialist", 1, u"earnoseandthroatspecialist"},
        {0x010D, u"M\\se\\s", 1, u"me"},
        {0x0201, u"CD-плеер", 1, u"CD-плеер"},
        {0x0306, u"3rd", 1, u"sannianyigezhouqi"},
        {0x0513, u"g20", 1, u"g9"},
        {0x0107, u"11-S", 1, u"onceonce2"},
        {0x0500, u"911", 0, u"911"},  // a dictionary without special headwords copies
    };
    for (const Case& c : kCases) {
        // The id is printed in decimal here, so a failure in the 0x0100 rows is labelled 256.
        SCOPED_TRACE(std::to_string(c.id));
        EXPECT_EQ(DicIsSpecialHeadword16(c.headword, c.id), c.special);
        EXPECT_EQ(Form16(c.id, c.headword), c.form);
    }
}

TEST(DicHeadwordRulesTest, EightBitSpecialTestRewritesNineElevenWhenItFits) {
    // The test may write to its argument, so the query is a writable array with its full size
    // passed. "nineeleven" and its terminator need 11 bytes and fit in 16.
    char query[16] = "9/11";
    EXPECT_EQ(DicIsSpecialHeadword8(query, sizeof(query), 0x0516), 1);
    EXPECT_STREQ(query, "nineeleven");
    // Five bytes hold "9/11" and no more. The answer is still 1, and the text stays as it was
    // instead of being cut.
    char small[5] = "9/11";
    EXPECT_EQ(DicIsSpecialHeadword8(small, sizeof(small), 0x0513), 1);
    EXPECT_STREQ(small, "9/11");
    // The Windows-1251 bytes of the Russian word in the 0x0201 row above.
    char russian[] = "CD-\xEF\xEB\xE5\xE5\xF0";
    EXPECT_EQ(DicIsSpecialHeadword8(russian, sizeof(russian), 0x0201), 1);

    char form[8];
    DicSpecialHeadwordForm(0x0100, 0, form, sizeof(form), "24-7");
    // Eight bytes hold seven letters of "twentyfourseven" and the terminator.
    EXPECT_STREQ(form, "twentyf");  // cut at the buffer
}

TEST(DicHeadwordRulesTest, FirstCharacterOfADictionary) {
    struct Case {
        std::uint32_t id;
        const char16_t* wide;
        const char* bytes;
    };
    // For the 0x06xx rows the byte form is the 16-bit value stored low byte first: U+3042 becomes
    // 0x42 0x30, which reads "B0". U+4E00 starts with a zero byte and so looks empty as a byte
    // string. Id 0x0FFF gives empty text in both forms.
    const Case kCases[] = {
        {0x0000, u"@", "@"},          {0x0001, u"\u3131", "\xA4\xA1"},
        {0x0604, u"\u3131", "11"},  // a UTF-16 value written low byte first
        {0x0607, u"\u4E00", ""},      {0x060A, u"\u3042", "B0"},
        {0x0105, u"ace", "ace"},      {0x0401, u"\xA1B0", "\xB0\xA1"},
        {0xFE07, u"\x40A4", "\xA4@"}, {0x0600, u"a", "a"},
        {0x0A04, u"1", "1"},          {0x0FFF, u"", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.id));
        char16_t wide[kDicFirstCharCapacity];
        // The flag runs the other way from the special form call: 0 asks for 16-bit text here and
        // 1 for bytes.
        DicFirstCharOfDictionary(wide, c.id, 0);
        EXPECT_EQ(std::u16string(wide), c.wide);
        char bytes[kDicFirstCharCapacity];
        DicFirstCharOfDictionary(bytes, c.id, 1);
        EXPECT_STREQ(bytes, c.bytes);
    }
}

TEST(DicHeadwordRulesTest, QueryCharactersPerDictionary) {
    struct Case {
        std::uint32_t id;
        std::uint16_t c;
        int allowed;
    };
    // Acceptance is finer than by script: 0x0605 takes the single letter U+3131 but not the
    // syllable U+AC00, and 0x060B takes 0xF80D but not 0xF80B. '*' passes under 0x0FFF, which
    // refuses 'a', and '?' passes under 0x0601, which refuses 'a' too.
    const Case kCases[] = {
        {0x0600, u'a', 1},   {0x0600, u'7', 1},   {0x0600, 0x00A9, 1}, {0x0600, 0xAC00, 0},
        {0x0612, u'$', 0},   {0x0612, u'7', 1},   {0x0608, u'7', 0},   {0x0601, 0xAC00, 1},
        {0x0601, u'a', 0},   {0x0605, 0x3131, 1}, {0x0605, 0xAC00, 0}, {0x0607, 0x4E00, 1},
        {0x0607, u'a', 1},   {0x0607, 0x3042, 0}, {0x060B, 0x3042, 1}, {0x060B, 0xF80B, 0},
        {0x060B, 0xF80D, 1}, {0x060A, 0x4E00, 0}, {0x0202, 0x00C5, 1}, {0x0202, u'a', 0},
        {0x0201, u'a', 1},   {0x0A0A, 0x0915, 1}, {0x0FFF, u'a', 0},   {0x0FFF, u'*', 1},
        {0x0601, u'?', 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.c));
        // The caller supplies the class along with the character, so the two must belong together.
        EXPECT_EQ(DicQueryCharAllowed16(c.id, DicScriptClass(c.c), c.c), c.allowed);
    }
}

TEST(DicHeadwordRulesTest, EightBitQueryCharactersAndClasses) {
    struct Case {
        std::uint32_t id;
        const char* bytes;
        int allowed;
    };
    // A double-byte character counts as one: the pair B0 A1 is refused by 0x0000 and accepted by
    // 0x0001, which in turn refuses "a".
    const Case kCases[] = {
        {0x0000, "a", 1},    {0x0000, "7", 1},        {0x0000, "\xA1\xCC", 1},
        {0x0000, "&", 1},    {0x0000, "\xB0\xA1", 0}, {0x0001, "\xB0\xA1", 1},
        {0x0001, "a", 0},    {0x0401, "\xB0\xA1", 1}, {0x0400, "a", 1},
        {0x0107, "\xD1", 1}, {0x0106, "5", 1},        {0x0106, "-", 0},
        {0x0FFF, "a", 0},    {0x0FFF, "?", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.bytes);
        // The queries here are byte strings, so an id of the UTF-16 kind is classified as Latin;
        // otherwise the bytes would be read as 16-bit units.
        const std::uint32_t kind =
            DicTextKindOfId(c.id) == kDicKindUtf16 ? kDicKindLatin : DicTextKindOfId(c.id);
        EXPECT_EQ(DicQueryCharAllowed8(c.id, DicFirstCharClass(kind, c.bytes), c.bytes), c.allowed);
    }
}

TEST(DicHeadwordRulesTest, TextKindsAndFirstCharacterClass) {
    EXPECT_EQ(DicTextKindOfId(0x0005), kDicKindCp949);
    EXPECT_EQ(DicTextKindOfId(0xFF00), kDicKindCp949);
    // The high byte does not settle the kind: 0x0111 is Latin and 0x0110 is UTF-16, and 0x0409 and
    // 0x040A differ as well.
    EXPECT_EQ(DicTextKindOfId(0x0111), kDicKindLatin);
    EXPECT_EQ(DicTextKindOfId(0x0110), kDicKindUtf16);
    EXPECT_EQ(DicTextKindOfId(0x0409), kDicKindUtf16);
    EXPECT_EQ(DicTextKindOfId(0xFE07), kDicKindCp950);
    EXPECT_EQ(DicTextKindOfId(0x040A), kDicKindCp936);
    EXPECT_EQ(DicIsDoubleByteKind(7), 1);
    EXPECT_EQ(DicIsDoubleByteKind(2), 0);

    struct Case {
        std::uint32_t kind;
        // Untyped because the table mixes byte and 16-bit literals; the kind tells the function
        // how to read them.
        const void* text;
        std::uint32_t expected;
    };
    // Class 13 is the answer when nothing fits: null text, kind 7, or 0xE9 in code page 949 with
    // no trail byte after it. The same 0xE9 is class 0 in Latin text, where one byte is a whole
    // character.
    const Case kCases[] = {
        {kDicKindLatin, "\xE9", 0},
        {kDicKindLatin, "\xF7", 2},
        {kDicKindLatin, "9", 1},
        {kDicKindLatin, " ", 2},
        {kDicKindLatin, "\x8A", 0},
        {kDicKindCp949, "\xB0\xA1", 3},
        {kDicKindCp949, "\xE9", 13},
        {kDicKindCp936, "\xB0\xA1", 4},
        {kDicKindCp950, "\xA1\x40", 8},
        {kDicKindUtf16, u"\u0E01", 10},
        {7, "a", 13},
        {kDicKindLatin, nullptr, 13},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DicFirstCharClass(c.kind, c.text), c.expected);
}

TEST(DicHeadwordRulesTest, NumbersAndSmallTextUtilities) {
    const std::uint8_t data[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
    std::uint32_t position = 0;
    // Each read moves the position on by its width, so 2 and then 4 bytes end at 6. A first
    // argument of 1 reads low byte first; with 0 the same two bytes give 0x3412.
    EXPECT_EQ(DicReadNumber(1, data, &position, 2), 0x1234u);
    EXPECT_EQ(DicReadNumber(1, data, &position, 4), 0x12345678u);
    EXPECT_EQ(position, 6u);
    position = 0;
    EXPECT_EQ(DicReadNumber(0, data, &position, 2), 0x3412u);

    // Reading stops at the first character that is not a digit, so "4.0" gives 4. Text without
    // leading digits and null both give 0, which a caller cannot tell from a real zero.
    EXPECT_EQ(DicDecimalPrefix("4.0"), 4u);
    EXPECT_EQ(DicDecimalPrefix("04"), 4u);
    EXPECT_EQ(DicDecimalPrefix("v4"), 0u);
    EXPECT_EQ(DicDecimalPrefix(nullptr), 0u);

    char16_t out[8];
    DicTextAfterTab(out, 8, u"key\tvalue");
    EXPECT_EQ(std::u16string(out), u"value");
    // Without a tab the whole text is taken, and a capacity of 3 leaves two characters and the
    // terminator.
    DicTextAfterTab(out, 3, u"plain");
    EXPECT_EQ(std::u16string(out), u"pl");
    DicSwapUtf16Order(out, u"\u0102");
    EXPECT_EQ(out[0], 0x0201);
}

}  // namespace
