// Symbol codes: their texts in both encodings and variants, the escapes of superscript and
// subscript digits, escape stripping and small-capital folding.
#include "engine/dic_symbols.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the conversions between symbol codes, their "%U...?" escapes and readable text. The two
// helpers fetch a code's text as UTF-16 or as bytes and confirm that the returned length matches
// it, so the table tests need to compare only the text. Later tests turn digit characters into
// escapes and back, then strip escapes from whole texts, where the 8-bit routine keeps digit
// escapes and the UTF-16 one replaces them with characters. Small capitals are folded last, one by
// one and in place.
std::u16string Wide(std::uint32_t code, int labels, int extended) {
    char16_t out[kDicSymbolTextCapacity];
    const std::uint32_t length = DicSymbolText(code, out, 0, labels, extended);
    EXPECT_EQ(length, std::u16string(out).size());
    return out;
}

std::string Bytes(std::uint32_t code, int labels, int extended) {
    // The same capacity serves both encodings, so it must cover the longer byte form: the label
    // for code 202 takes 10 bytes, four double-byte characters and two brackets, plus the
    // terminator.
    char out[kDicSymbolTextCapacity];
    const std::uint32_t length = DicSymbolText(code, out, 1, labels, extended);
    EXPECT_EQ(length, std::string(out).size());
    return out;
}

TEST(DicSymbolsTest, PlainTexts) {
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    // The empty entries at the end are codes with no text when the extended flag is 0, including
    // numbers far out of range. They give an empty text of length 0, not an error.
    const Case kCases[] = {
        {0, "A"},          {7, "AE"},   {150, "z"}, {161, "0"},       {170, "9"},  {175, "20"},
        {243, "emphasis"}, {254, "2"},  {256, "0"}, {258, "3"},       {264, "9"},  {292, "A"},
        {317, "Z"},        {407, "\""}, {410, "'"}, {437, "[ORIGN]"}, {913, "Gh"}, {151, ""},
        {205, ""},         {270, ""},   {914, ""},  {100000, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Bytes(c.code, 1, 0), c.text);
        // Widening unit by unit is valid because the texts in this table are plain ASCII.
        const std::string ascii = c.text;
        EXPECT_EQ(Wide(c.code, 1, 0), std::u16string(ascii.begin(), ascii.end()));
    }
}

TEST(DicSymbolsTest, ExtendedTextsAndLabels) {
    EXPECT_EQ(Wide(151, 0, 0), u"");
    EXPECT_EQ(Wide(151, 0, 1), u"α");
    EXPECT_EQ(Bytes(151, 0, 1), "\xA5\xE1");
    EXPECT_EQ(Wide(176, 0, 1), u"");  // labels need both flags
    EXPECT_EQ(Wide(176, 1, 0), u"");
    EXPECT_EQ(Wide(176, 1, 1), u"[감]");
    EXPECT_EQ(Bytes(202, 1, 1), "[\xBA\xCE\xC1\xA4\xB0\xFC\xBB\xE7]");
    EXPECT_EQ(Wide(389, 1, 1), u"정관사");
    EXPECT_EQ(Wide(205, 1, 1), u"");
    EXPECT_EQ(Wide(7, 1, 1), u"AE");
}

TEST(DicSymbolsTest, DigitEscapesBothWays) {
    struct Case {
        std::uint16_t c;
        const char16_t* escape;
    };
    // Superscript digits run from 161, so 9 is 170. Subscripts have no single base: 0 is 256 and 9
    // is 264, but 2 is 254. Superscript 1 is accepted both as U+00B9 and as U+2071, and both give
    // code 162.
    const Case kCases[] = {
        {0x2070, u"%U161?"}, {0x00B9, u"%U162?"}, {0x2071, u"%U162?"}, {0x00B3, u"%U164?"},
        {0x2079, u"%U170?"}, {0x2080, u"%U256?"}, {0x2082, u"%U254?"}, {0x2089, u"%U264?"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.c);
        char16_t out[8];
        ASSERT_EQ(DicEscapeFromChar(out, c.c), 1);
        EXPECT_EQ(std::u16string(out), c.escape);
        // A null output only asks whether the character has an escape; the answer is the same and
        // nothing is written.
        EXPECT_EQ(DicEscapeFromChar(nullptr, c.c), 1);
    }
    for (std::uint16_t c : {0x207A, 0x207F, 0x0032, 0x2090})
        EXPECT_EQ(DicEscapeFromChar(nullptr, c), 0) << c;

    char16_t out[2] = {u'x', u'x'};
    // The last argument picks the Latin-1 form where there is one: superscript 2 (code 163) is
    // U+00B2 with 1 and U+2072 with 0.
    DicCharFromEscapeCode(out, 163, 1);
    EXPECT_EQ(out[0], 0x00B2);
    DicCharFromEscapeCode(out, 163, 0);
    EXPECT_EQ(out[0], 0x2072);
    DicCharFromEscapeCode(out, 254, 0);
    EXPECT_EQ(out[0], 0x2082);
    out[0] = u'q';
    DicCharFromEscapeCode(out, 12, 0);  // only the terminator after the first unit
    EXPECT_EQ(out[0], u'q');
    EXPECT_EQ(out[1], 0);
}

TEST(DicSymbolsTest, Strip8KeepsDigitEscapes) {
    struct Case {
        const char* text;
        int dbcs;
        const char* expected;
    };
    // In the double-byte case the text must be walked in pairs: a byte-by-byte scan would see A1
    // A1 already at offset 1, across two characters, and cut the first one in half.
    const Case kCases[] = {
        {"x%U161?y", 0, "x%U161?y"},
        {"x%U12?y", 0, "xy"},
        {"x%U12", 0, "x"},                      // an escape without '?' ends at the end of the text
        {"a%U2a5?b", 0, "ab"},                  // the digits 2 and 5 make code 25, which goes
        {"a%U2a54?b", 0, "a%U2a54?b"},          // other characters are skipped: code 254 stays
        {"\xB0\xA1\xA1\xA1z", 1, "\xB0\xA1z"},  // the symbol pair A1 A1 goes
        {"\xA1\xA1", 0, "\xA1\xA1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        char out[32];
        DicStripEscapes8(out, c.text, c.dbcs);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(DicSymbolsTest, Strip16TurnsDigitEscapesIntoDigits) {
    struct Case {
        const char16_t* text;
        int latin1;
        const char16_t* expected;
    };
    // Code 257 in the last case has no closing '?', yet it is still converted, since the end of
    // the text also ends the number. The three dot characters are dropped.
    const Case kCases[] = {
        {u"x%U162?", 1, u"x\u00B9"},
        {u"x%U162?", 0, u"x\u2071"},
        {u"a\u00B7b\u2219c\u2022", 0, u"abc"},
        {u"a%U7?b", 0, u"ab"},
        {u"a%U257", 0, u"a\u2081"},
    };
    for (const Case& c : kCases) {
        char16_t out[32];
        DicStripEscapes16(out, c.text, c.latin1);
        EXPECT_EQ(std::u16string(out), c.expected);
    }
}

TEST(DicSymbolsTest, SmallCapitals) {
    char16_t out[4];
    DicFoldSmallCapital(out, 0x1D00);
    EXPECT_EQ(std::u16string(out), u"A");
    DicFoldSmallCapital(out, 0xE0C1);
    EXPECT_EQ(std::u16string(out), u"X");
    // An empty result means the character is not a small capital, so the caller has to keep the
    // original itself.
    DicFoldSmallCapital(out, u'a');
    EXPECT_EQ(std::u16string(out), u"");

    char16_t folded[8];
    DicFoldSmallCapitals(folded, u"a\u1D00b\uE0C2", 0);
    // U+E0C2 has no capital to fold to and is copied unchanged, unlike U+E0C1 above.
    EXPECT_EQ(std::u16string(folded), u"aAb\uE0C2");
    char16_t inPlace[] = u"\u0299\u028F";
    // With the last argument 1 the first buffer is both input and output and the source may be
    // null. Each small capital becomes one unit, so the text never outgrows its buffer.
    DicFoldSmallCapitals(inPlace, nullptr, 1);
    EXPECT_EQ(std::u16string(inPlace), u"BY");
}

}  // namespace
