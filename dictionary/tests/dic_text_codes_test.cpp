// Code page 949 byte keys, Roman digits, bracket partners, label codes and the dictionary-id
// sets.
#include "engine/dic_id_sets.h"
#include "engine/dic_text_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The expected keys show lower-casing, two-byte punctuation turned into its ASCII form and symbols
// turned into look-alike letters, while other two-byte characters keep both bytes.
TEST(DicTextCodesTest, Cp949AsciiKey) {
    struct Case {
        const char* text;
        const char* key;
    };
    // In the third row the two-byte sign gives "a", "$" gives "s" and "x" stays, hence "asx". The
    // "B" of the second row is a separate literal because "\xA9B" would read as one hex escape. A
    // lead byte with nothing after it is copied as it stands.
    const Case kCases[] = {
        {"It\xA1\xAFs", "it's"},
        {"A\xA1\xA9"
         "B",
         "a-b"},
        {"\xA3\xC0"
         "$x",
         "asx"},
        {"@\xA8\xCF\xA1\xCB", "acc"},
        {"\xB0\xA1Z", "\xB0\xA1z"},
        {"\xA1\xCC", "l"},
        {"ab\xB0", "ab\xB0"},
        {"", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // The call takes no buffer size, so this must hold the longest key in the table and its
        // terminator.
        char key[32];
        DicCp949AsciiKey(key, c.text);
        EXPECT_STREQ(key, c.key);
    }
}

TEST(DicTextCodesTest, RomanDigitGivesColonForTen) {
    // Filled without a terminator, so the comparisons below depend on the call writing one.
    char16_t out[4] = {u'x', u'x', u'x', u'x'};
    DicRomanDigit(out, 0x2160);
    EXPECT_EQ(std::u16string(out), u"1");
    DicRomanDigit(out, 0x2168);
    EXPECT_EQ(std::u16string(out), u"9");
    // Digits count up from '1' at 0x2160, so the tenth lands on ':', the character after '9' in
    // ASCII.
    DicRomanDigit(out, 0x2169);
    EXPECT_EQ(std::u16string(out), u":");
    // Past ten the result is an empty string, not the ':' left by the previous call.
    DicRomanDigit(out, 0x216A);
    EXPECT_EQ(std::u16string(out), u"");
}

TEST(DicTextCodesTest, BracketPartners) {
    char partner[4];
    std::uint32_t length = 0;
    std::uint32_t opening = 0;
    EXPECT_EQ(DicBracketPartnerCp949("(", partner, &length, &opening), 1);
    EXPECT_STREQ(partner, ")");
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(opening, 1u);
    EXPECT_EQ(DicBracketPartnerCp949("}", partner, &length, &opening), 1);
    EXPECT_STREQ(partner, "{");
    EXPECT_EQ(opening, 0u);
    EXPECT_EQ(DicBracketPartnerCp949("\xA1\xB6", partner, &length, &opening), 1);
    EXPECT_STREQ(partner, "\xA1\xB7");
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(opening, 1u);
    EXPECT_EQ(DicBracketPartnerCp949("\xA1\xB9", partner, nullptr, &opening), 1);
    EXPECT_STREQ(partner, "\xA1\xB8");
    EXPECT_EQ(opening, 0u);
    // A known value put in first, so that a refused sign can be seen to leave the buffer alone.
    std::strcpy(partner, "=");
    EXPECT_EQ(DicBracketPartnerCp949("\xA1\xBA", partner, &length, &opening), 0);
    EXPECT_STREQ(partner, "=");  // nothing written

    std::uint16_t wide = 0;
    EXPECT_EQ(DicBracketPartnerW(0x300C, &wide, &opening), 1);
    EXPECT_EQ(wide, 0x300D);
    EXPECT_EQ(opening, 1u);
    EXPECT_EQ(DicBracketPartnerW(0x00BB, &wide, &opening), 1);
    EXPECT_EQ(wide, 0x00AB);
    EXPECT_EQ(opening, 0u);
    // This full-width parenthesis is not in the wide function's set, and the opening flag may be
    // null.
    EXPECT_EQ(DicBracketPartnerW(0xFF08, &wide, nullptr), 0);
}

TEST(DicTextCodesTest, LabelCodesAndIdSets) {
    for (std::uint32_t code : {176u, 204u, 389u})
        EXPECT_EQ(DicIsLabelSymbolCode(code), 1) << code;
    // Neighbours of the accepted codes, to catch a limit that is off by one.
    for (std::uint32_t code : {175u, 205u, 388u})
        EXPECT_EQ(DicIsLabelSymbolCode(code), 0) << code;

    struct Case {
        int (*test)(std::uint32_t);
        std::uint32_t id;
        int expected;
    };
    const Case kCases[] = {
        {DicIsScanVariantId, 0x0D06, 1},    {DicIsScanVariantId, 0x0D07, 0},
        {DicUsesScanningSearch, 0x0805, 1}, {DicUsesScanningSearch, 0x080B, 0},
        {DicUsesScanningSearch, 0x0608, 1}, {DicIsKanaKeyId, 0x0B01, 1},
        {DicIsAltFormVariantId, 0x0655, 1}, {DicIsChineseKeyId, 0x060B, 1},
        {DicIsTabKeyId, 0x040F, 1},         {DicIsPositionalId, 0x0A18, 1},
        {DicIsPositionalId, 0x0A17, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.test(c.id), c.expected) << std::hex << c.id;
}

}  // namespace
