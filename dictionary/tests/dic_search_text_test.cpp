// Search texts and key texts of headwords: brackets (leading, inner, nested), the comma stop,
// ampersands, escapes and the kept characters, and that a long headword is cut at the buffer.
#include "engine/dic_search_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string SearchText8(const char* in, int amp, int dbcs, int lower) {
    char out[64];
    DicSearchText8(out, sizeof(out), in, amp, dbcs, lower);
    return out;
}

std::u16string SearchText16(const char16_t* in, int lower) {
    char16_t out[64];
    DicSearchText16(out, 64, in, lower);
    return out;
}

TEST(DicSearchTextTest, EightBitForm) {
    struct Case {
        const char* in;
        int amp;
        int dbcs;
        int lower;
        const char* expected;
    };
    const Case kCases[] = {
        // Leading brackets go one by one, so the words inside a leading parenthesis stay...
        {"(to) go", 0, 0, 1, "to go"},
        // ...while a parenthesis later in the headword removes them.
        {"go (to)", 0, 0, 1, "go "},
        {"a(b(c)d)e", 0, 0, 1, "ade"},  // the skip ends at the first closer: no nesting
        {",a,b", 0, 0, 1, "a"},         // a leading comma does not stop the text
        {"a, b", 0, 0, 1, "a"},
        {"R&B", 1, 0, 1, "randb"},
        {"R&", 1, 0, 1, "r&"},
        {"R&B", 0, 0, 0, "R&B"},
        {"\xC9t\xE9", 0, 0, 1, "\xE9t\xE9"},
        {"\xC9t\xE9", 0, 0, 0, "\xC9t\xE9"},
        {"x%U161?y", 0, 0, 1, "xy"},
        {"x%U161y", 0, 0, 1, "xu161y"},  // no '?': only the '%' goes
        {"a:b;c!d", 0, 0, 1, "abcd"},
        {"\xB0\xA1"
         "A",
         0, 1, 1,
         "\xB0\xA1"
         "a"},
        {"\xB0\xA1", 0, 0, 1, ""},  // without dbcs the bytes are not letters
        {"x\xD7y\xF7", 0, 0, 1, "xy"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SearchText8(c.in, c.amp, c.dbcs, c.lower), c.expected);
    }
}

TEST(DicSearchTextTest, Utf16Form) {
    struct Case {
        const char16_t* in;
        int lower;
        const char16_t* expected;
    };
    const Case kCases[] = {
        {u"a(b(c)d)e", 1, u"ae"},  // nested parentheses go whole
        {u"(to) Go", 1, u"to go"},
        {u"x\uFF08y\uFF09z", 0, u"xz"},
        {u"AB,c", 0, u"AB"},
        {u",ab", 0, u",ab"},
        {u"x\u00B2\u2074\u00B7\u2022y", 0, u"xy"},
        {u"x%U161?y", 0, u"xy"},
        {u"x%U12?y", 0, u"x%U12?y"},  // other escapes stay
        {u"a(b", 0, u"a"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(SearchText16(c.in, c.lower), c.expected);

    char16_t out[16];
    DicSearchTextNoLengthMarks16(out, 16, u"Ka\u02D0t\u00B0(x)%U12?", 1);
    EXPECT_EQ(std::u16string(out), u"kat%u12?");  // copied, and lowered like any A to Z
}

TEST(DicSearchTextTest, KeyText8) {
    struct Case {
        const char* in;
        int amp;
        const char* expected;
    };
    const Case kCases[] = {
        {"rock & roll", 1, "rockandroll"},
        {"&x", 1, "x"},  // no kept character before the ampersand yet
        {"a(b c)d, e", 0, "a(b c)d"},
        {"ab[1]", 0, "ab"},
        {"[1]ab", 0, "1ab"},
        {"x%U12?y", 0, "xy"},
        {"\xB0\xA1\xA1\xA1"
         "b",
         0,
         "\xB0\xA1"
         "b"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        char out[32];
        DicKeyText8(out, sizeof(out), c.in, c.amp, 1);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(DicSearchTextTest, StripRoutines) {
    char bytes[32];
    DicStripEscapesAndJoiners8(bytes, sizeof(bytes), "a-b c_d%U12?e");
    EXPECT_STREQ(bytes, "abcde");

    char16_t out[32];
    DicStripPunctuation16(out, 32, u"it's a\u2019b.c!/\u00B2, tail");
    EXPECT_EQ(std::u16string(out), u"itsabc");
    DicStripPunctuation16(out, 32, u"ab|cd");
    EXPECT_EQ(std::u16string(out), u"ab");
    DicStripParenthesesAndStyles16(out, 32, u"(a)b:%Sstyled%sc");
    EXPECT_EQ(std::u16string(out), u"abc");
    DicStripParenthesesAndStyles16(out, 32, u"a%Sopen");
    EXPECT_EQ(std::u16string(out), u"a");
    DicStripParenthesised16(out, 32, u"a(b)c(d");
    EXPECT_EQ(std::u16string(out), u"ac");
}

TEST(DicSearchTextTest, LongTextsAreCutAtTheBuffer) {
    // A 255-byte headword of ampersands expands threefold; the output stays in its buffer.
    std::string headword = "a" + std::string(254, '&');
    char out[16];
    out[15] = 'X';
    DicSearchText8(out, 15, headword.c_str(), 1, 0, 1);
    // "and" no longer fits after 13 bytes; the final '&' (nothing follows it) still does.
    EXPECT_EQ(std::string(out), "aandandandand&");
    EXPECT_EQ(out[15], 'X');

    // A double-byte character that does not fit is left out whole.
    char pair[4];
    DicSearchText8(pair, 4, "a\xB0\xA1\xB0\xA1", 0, 1, 1);
    EXPECT_STREQ(pair, "a\xB0\xA1");
    DicSearchText8(pair, 3, "a\xB0\xA1", 0, 1, 1);
    EXPECT_STREQ(pair, "a");
    char none[1] = {'X'};
    DicSearchText8(none, 1, "abc", 0, 0, 0);
    EXPECT_EQ(none[0], '\0');
}

}  // namespace
