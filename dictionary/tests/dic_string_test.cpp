// The engine's byte and UTF-16 string routines: the null rules, the boundary cases of the
// counted forms, tokenising with its position count, and the two lower-case foldings.
#include "engine/dic_string.h"
#include "engine/dic_wide_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Pins down the edge results of the byte and UTF-16 string routines, which callers must know
// because they differ from the C library and from each other. A failed search gives the
// terminator's address in the plain forms but null in the counted ones, and a count of zero makes
// the copying routines return null. The byte tests come first, then the UTF-16 ones, with the
// flags that select double-byte or wide text tried along the way. The routines that cut or fold
// work in place, so those tests use writable arrays.
TEST(DicStringTest, TokenAddsSkippedDelimitersTokenAndEndingByte) {
    char text[] = "ab\tcd\tef";
    std::uint32_t position = 0;
    EXPECT_STREQ(DicStrToken(text, "\t", &position), "ab");
    // The count adds up over calls: two letters and the tab make 3, and "cd" with its tab makes 6.
    // It is always an offset from the start of the text, which is why the next call begins at text
    // + position.
    EXPECT_EQ(position, 3u);
    EXPECT_STREQ(DicStrToken(text + position, "\t", &position), "cd");
    EXPECT_EQ(position, 6u);
    EXPECT_STREQ(DicStrToken(text + position, "\t", &position), "ef");

    char spaced[] = "  ab";
    position = 0;
    EXPECT_STREQ(DicStrToken(spaced, " ", &position), "ab");
    // Two skipped spaces, two letters and the ending byte make 5. The ending byte is counted even
    // when it is the terminator, so after the last token the position is one past the NUL and must
    // not be read from.
    EXPECT_EQ(position, 5u);

    char onlyDelimiters[] = "\t\t";
    EXPECT_EQ(DicStrToken(onlyDelimiters, "\t", &position), nullptr);
    char empty[] = "";
    EXPECT_EQ(DicStrToken(empty, "\t", &position), nullptr);
}

TEST(DicStringTest, SearchingAMissingByte) {
    const char text[] = "abc";
    // A caller of the plain form has to test the byte found, not the pointer; the counted form is
    // tested for null.
    EXPECT_EQ(DicStrChr(text, 'x'), text + 3);  // the NUL's address, not null
    EXPECT_EQ(DicStrChrN(text, 'x', 10), nullptr);
    EXPECT_EQ(DicStrChrN(text, 'c', 2), nullptr);  // beyond the limit
    EXPECT_EQ(DicStrChrN(text, 'c', 3), text + 2);
    EXPECT_EQ(DicStrChrN(text, 'a', 0), nullptr);
    EXPECT_EQ(DicStrChr(static_cast<const char*>(nullptr), 'a'), nullptr);
}

TEST(DicStringTest, DoubleByteSearchStepsInPairsButNeverOverTheEnd) {
    // Searched value 0xB0 steps two bytes: the 0xB0 at an odd offset is a trail byte.
    const char text[] = "a\xB0\xB0\xA1";
    // Only offsets 0 and 2 are compared, so the match at offset 1 is passed over.
    EXPECT_EQ(DicStrChrDbcs(text, 0xB0), text + 2);
    // An odd-length text whose terminator falls between two steps.
    const char odd[] = "abc";
    // The steps look at offsets 0 and 2; the next would be 4, past the NUL at 3, so the search has
    // to stop at the terminator between them.
    EXPECT_EQ(DicStrChrDbcs(odd, 0xB0), odd + 3);
    EXPECT_EQ(DicStrChrNDbcs(odd, 0xB0, 8), nullptr);
    // An ASCII value is searched byte by byte, so the odd offset 1 is found.
    EXPECT_EQ(DicStrChrDbcs(odd, 'b'), odd + 1);
}

TEST(DicStringTest, NullRulesOfTheCountedCopies) {
    char buffer[8] = "zzzzzzz";
    // Null here means that nothing was copied, and the buffer keeps its content. Code that chains
    // on the result must rule out a zero count first.
    EXPECT_EQ(DicStrCopyN(buffer, "abc", 0), nullptr);
    EXPECT_STREQ(buffer, "zzzzzzz");
    EXPECT_EQ(DicStrCopyN(buffer, "abcdef", 3), buffer);
    // The buffer was full of 'z', so the text can end after "abc" only because a terminator is
    // written. The destination needs count + 1 bytes.
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(DicStrCatN(buffer, "xyz", 2), buffer);
    EXPECT_STREQ(buffer, "abcxy");
    EXPECT_EQ(DicMemSet(buffer, 'q', 0), nullptr);
    EXPECT_EQ(DicMemCopy(buffer, "a", -1), nullptr);
    EXPECT_EQ(DicStrCopy(nullptr, "a"), nullptr);
}

// Null sorts before the empty text and equals only null. 0xB0 is 176 unsigned and follows 'a'
// (97); as a signed byte it would be -80 and sort first.
TEST(DicStringTest, ByteComparisonIsUnsignedWithNullsOrdered) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case kCases[] = {
        {"ab", "abc", -1},     {"abc", "ab", 1},  {"ab", "ab", 0},  {"\xB0", "a", 1},
        {nullptr, nullptr, 0}, {nullptr, "", -1}, {"", nullptr, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
        EXPECT_EQ(DicStrCmp(c.a, c.b), c.expected);
    }
    EXPECT_EQ(DicStrCmpN("abc", "abd", 2), 0);
    EXPECT_EQ(DicStrCmpN("abc", "abd", 0), 0);
}

TEST(DicStringTest, CharacterCountAndLowerCaseUnderDoubleByte) {
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // \xA1 escape.
    EXPECT_EQ(DicStrCharCount("a\xB0\xA1"
                              "b",
                              1),
              3u);
    EXPECT_EQ(DicStrCharCount("a\xB0\xA1"
                              "b",
                              0),
              4u);
    EXPECT_EQ(DicStrCharCount("a\xB0", 1), 2u);  // a lead byte cut off by the end

    char mixed[] = "AB\xC1\x41Z";  // the trail byte 0x41 ('A') stays
    DicStrLowerAscii(mixed, 1);
    EXPECT_STREQ(mixed, "ab\xC1\x41z");

    char latin1[] = "A\xC0\xD7\xDD\xDE";
    DicStrLowerLatin1(latin1);
    // 0xC0 and 0xDD move up by 0x20. The multiplication sign 0xD7 is no letter and must stay, or
    // it would turn into the division sign 0xF7; 0xDE stays as well.
    EXPECT_STREQ(latin1, "a\xE0\xD7\xFD\xDE");
}

TEST(DicWideStringTest, ComparisonAndSearch) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    };
    const Case kCases[] = {
        {u"ab", u"abc", -1},   {u"abc", u"ab", 1}, {u"ab", u"ab", 0},
        {nullptr, nullptr, 0}, {nullptr, u"", -1}, {u"\xAC00", u"a", 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DicWcsCmp(c.a, c.b), c.expected);
    EXPECT_EQ(DicWcsCmpN(u"abc", u"abd", 0), 0);

    const char16_t text[] = u"a%b";
    EXPECT_EQ(DicWcsChr(text, '%'), text + 1);
    EXPECT_EQ(DicWcsChr(text, '#'), text + 3);
    EXPECT_EQ(DicWcsChrN(text, '#', 9), nullptr);
    // The third argument marks the text as UTF-16; the byte texts below pass 0.
    EXPECT_EQ(DicTextChr(text, '%', 1, 0), text + 1);
    const char bytes[] = "a\xB0%%";
    EXPECT_EQ(DicTextChr(bytes, '%', 0, 0), bytes + 2);
    EXPECT_EQ(DicTextChrN(bytes, '%', 2, 0, 0), nullptr);
}

TEST(DicWideStringTest, ToIntReadsBackwards) {
    struct Case {
        const char16_t* text;
        std::int32_t expected;
    };
    // Empty and null texts also give 0, so a result of 0 does not prove that a digit was read.
    const Case kCases[] = {{u"-45", -45}, {u"", 0}, {u"007", 7}, {u"1234", 1234}, {nullptr, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(DicWcsToInt(c.text), c.expected);
}

TEST(DicWideStringTest, LowerLatinKeepsThornAndDottedCapitalI) {
    // Capitals are even from U+0100 but odd from U+0139, and even again from U+014A, so one parity
    // test cannot serve the whole block. U+0178 has its small letter outside it, at U+00FF.
    char16_t text[] = u"AZ\u00C0\u00D7\u00DE\u0100\u0130\u0131\u0139\u0149\u014A\u0178\u0179";
    DicWcsLowerLatin(text);
    EXPECT_EQ(std::u16string(text),
              u"az\u00E0\u00D7\u00DE\u0101\u0130\u0131\u013A\u0149\u014B\u00FF\u017A");
    char16_t ascii[] = u"AbZ\u00C0";
    DicWcsLowerAscii(ascii);
    EXPECT_EQ(std::u16string(ascii), u"abz\u00C0");
}

TEST(DicWideStringTest, CutAtCountsBytesAndWidenNarrow) {
    char16_t text[] = u"ab|cd";
    std::uint32_t position = 0;
    DicWcsCutAt(text, u"|;", &position);
    EXPECT_EQ(std::u16string(text), u"ab");
    // The bar is at index 2, so the next part starts at unit 3, which is 6 bytes. Halve the value
    // before adding it to a char16_t pointer.
    EXPECT_EQ(position, 6u);

    char16_t wide[8];
    DicStrToWcs(wide, "a\xE9");
    // The byte must widen without its sign; otherwise 0xE9 would become 0xFFE9.
    EXPECT_EQ(std::u16string(wide), u"a\u00E9");
    char narrow[8];
    DicWcsToStr(narrow, u"a\u00E9");
    EXPECT_STREQ(narrow, "a\xE9");
    DicStrToWcsN(wide, "abcdef", 2);
    EXPECT_EQ(std::u16string(wide), u"ab");

    char16_t swapped[] = u"\u0102";
    DicWcsSwapBytes(swapped);
    EXPECT_EQ(swapped[0], 0x0201);
}

TEST(DicWideStringTest, CopyBytesFromAnOddAddress) {
    // The text starts one byte in, where a char16_t read could be misaligned. 0xFF and 0xEE lie
    // outside the text, and out is filled with 1 so that a missing terminator would show.
    unsigned char source[8] = {0xFF, 'a', 0, 'b', 0, 0, 0, 0xEE};
    char16_t out[4] = {1, 1, 1, 1};
    DicWcsCopyBytes(out, source + 1);
    EXPECT_EQ(std::u16string(out), u"ab");
}

}  // namespace
