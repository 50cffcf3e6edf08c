// The wide string calls on WCHAR: comparisons without case (also outside ASCII), the
// Microsoft forms of wcstok and the counted copies, and the character classes.
#include <nemar/crt_wide.h>
#include <stringapiset.h>

#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using nemar::trace::DebugStr;

// Reduces a comparison result to -1, 0 or 1, since the comparison calls promise only a sign and
// not a size. The tests below compare table rows through it, then check searches by their offset
// into one path, copies by the exact units they write, and character classes by whether the result
// is nonzero. Calls that modify their argument, such as wcstok and _wcsupr, are given local arrays
// and not literals.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(WideString, CompareWithoutCase) {
    struct Case {
        const WCHAR* a;
        const WCHAR* b;
        int sign;
    };
    // The underscore row fixes the direction of folding: '_' (0x5F) lies below 'a' (0x61) but
    // above 'A' (0x41), so comparing in uppercase would reverse the sign.
    const Case kCases[] = {
        {u"cover.JPG", u"COVER.jpg", 0},
        {u"\u00c4pfel", u"\u00e4PFEL", 0},   // Latin-1 letters fold too
        {u"\u0416", u"\u0436", 0},           // Cyrillic
        {u"abc", u"abd", -1},
        {u"abc", u"ab", 1},
        {u"", u"", 0},
        {u"_", u"a", -1},                    // compared in lowercase, as the device's CRT
        {u"Z", u"a", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(DebugStr(c.a) + " vs " + DebugStr(c.b));
        EXPECT_EQ(Sign(_wcsicmp(c.a, c.b)), c.sign);
        EXPECT_EQ(Sign(lstrcmpiW(c.a, c.b)), c.sign);
    }
    // The first six characters, "\NAND\", match without case. The seventh compares x with y.
    EXPECT_EQ(_wcsnicmp(u"\\NAND\\x", u"\\nand\\y", 6), 0);
    EXPECT_NE(_wcsnicmp(u"\\NAND\\x", u"\\nand\\y", 7), 0);
}

TEST(WideString, SearchAndSpans) {
    const WCHAR* path = u"\\NAND\\Media\\a.mp3";
    EXPECT_EQ(wcsrchr(path, u'\\'), path + 11);
    EXPECT_EQ(wcschr(path, u'M'), path + 6);
    // The terminator counts as part of the string, so searching for it gives the end and not NULL.
    EXPECT_EQ(wcschr(path, u'\0'), path + wcslen(path));
    EXPECT_EQ(wcsstr(path, u"Media"), path + 6);
    EXPECT_EQ(wcsstr(path, u""), path);
    EXPECT_EQ(wcsstr(path, u"media"), nullptr);
    // The result is the earliest position of any character in the set: the dot at 13 comes before
    // the 3 at 16.
    EXPECT_EQ(wcspbrk(path, u".3"), path + 13);
    EXPECT_EQ(wcsspn(u"  \tx", u" \t"), 3u);
    EXPECT_EQ(wcscspn(u"abc,def", u",;"), 3u);
}

TEST(WideString, CountedCopiesPadAndTerminate) {
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    wcsncpy(buffer, u"ab", 5);
    // Both strings are built with a length of 6 so that the zeros are compared too. The count of 5
    // gives two letters and three zeros, and the sixth unit keeps its filler.
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"ab\0\0\0#", 6));
    wcsncpy(buffer, u"abcdefgh", 3);  // no terminator when the source is longer
    EXPECT_EQ(buffer[3], 0);          // (left from the padding above)
    EXPECT_EQ(std::u16string(buffer, 3), u"abc");

    WCHAR joined[16] = u"ab";
    // Here the count limits the characters appended; a terminator is added after them, unlike with
    // wcsncpy.
    wcsncat(joined, u"cdef", 2);
    EXPECT_EQ(std::u16string(joined), u"abcd");
    wcscat(joined, u"!");
    EXPECT_EQ(std::u16string(joined), u"abcd!");

    WCHAR* copy = _wcsdup(u"dup");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"dup");
    // The copy is allocated with malloc and belongs to the caller.
    std::free(copy);

    WCHAR cut[4];
    // This count includes the terminator, so 4 keeps three letters.
    EXPECT_EQ(lstrcpynW(cut, u"abcdef", 4), cut);
    EXPECT_EQ(std::u16string(cut), u"abc");
    EXPECT_EQ(lstrlenW(nullptr), 0);
}

TEST(WideString, TokensInBothForms) {
    // wcstok writes terminators into the text, so it needs a writable array. Runs of delimiters
    // count as one, so no empty token appears between a and "b c".
    WCHAR line[] = u"|a||b c|";
    std::u16string seen;
    for (WCHAR* t = wcstok(line, u"|"); t; t = wcstok(nullptr, u"|"))
        seen += std::u16string(t) + u";";
    EXPECT_EQ(seen, u"a;b c;");

    WCHAR other[] = u" x  y ";
    // This form keeps its position in the caller's variable. Once the text is used up, further
    // calls keep returning NULL.
    WCHAR* context = nullptr;
    EXPECT_EQ(std::u16string(wcstok(other, u" ", &context)), u"x");
    EXPECT_EQ(std::u16string(wcstok(nullptr, u" ", &context)), u"y");
    EXPECT_EQ(wcstok(nullptr, u" ", &context), nullptr);
    EXPECT_EQ(wcstok(nullptr, u" ", &context), nullptr);

    WCHAR empty[] = u"|||";
    EXPECT_EQ(wcstok(empty, u"|"), nullptr);
}

TEST(WideString, CaseAndClasses) {
    WCHAR text[] = u"Caf\u00e9 \u0416x";
    // Both calls change the array in place and return it, so the lowercase call starts from the
    // uppercase text.
    EXPECT_EQ(std::u16string(_wcsupr(text)), u"CAF\u00c9 \u0416X");
    EXPECT_EQ(std::u16string(_wcslwr(text)), u"caf\u00e9 \u0436x");

    struct Case {
        WCHAR c;
        bool alpha, digit, space, upper, punct;
    };
    // The Hangul syllable U+AC00 is a letter without case, so it is alphabetic but not uppercase.
    // The ideographic space U+3000 counts as a space.
    const Case kCases[] = {
        {u'A', true, false, false, true, false},   {u'\u00e9', true, false, false, false, false},
        {u'\uac00', true, false, false, false, false}, {u'7', false, true, false, false, false},
        {u' ', false, false, true, false, false},  {u'\t', false, false, true, false, false},
        {u'.', false, false, false, false, true},  {u'\u3000', false, false, true, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(iswalpha(c.c) != 0, c.alpha);
        EXPECT_EQ(iswdigit(c.c) != 0, c.digit);
        EXPECT_EQ(iswspace(c.c) != 0, c.space);
        EXPECT_EQ(iswupper(c.c) != 0, c.upper);
        EXPECT_EQ(iswpunct(c.c) != 0, c.punct);
    }
    EXPECT_EQ(iswalpha(-1), 0);  // an int outside the range of WCHAR is in no class
    EXPECT_EQ(towlower(u'\u0130'), u'i');
    // The uppercase of this Latin-1 letter lies outside Latin-1, so a mapping limited to one byte
    // could not give it.
    EXPECT_EQ(towupper(u'\u00ff'), u'\u0178');
}

}  // namespace
