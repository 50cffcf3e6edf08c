// CompareStringW and lstrcmpW: the sort order lists are built with.
#include <stringapiset.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <nemar/trace.h>

#include <gtest/gtest.h>

namespace {

using nemar::trace::DebugStr;

// Checks the order that CompareStringW and the lstrcmpW functions give to strings. One table is
// compared both ways round, so a row also tests its mirror image. The second test covers explicit
// lengths, refused arguments and null strings.
TEST(Collation, CompareStringOrder) {
    struct Case {
        DWORD flags;
        const WCHAR* a;
        const WCHAR* b;
        int result;
    };
    // Without SORT_STRINGSORT the hyphen is set aside at first: "co-oz" compares as "cooz" and
    // follows "coop". With it the hyphen counts as a character that sorts before letters, so
    // "co-op" precedes "coop" at the third position.
    const Case kCases[] = {
        {NORM_IGNORECASE, u"Theme.swf", u"theme.SWF", CSTR_EQUAL},
        {NORM_IGNORECASE, u"\u00c9t\u00e9", u"\u00e9T\u00c9", CSTR_EQUAL},
        {NORM_IGNORECASE, u"apple", u"Banana", CSTR_LESS_THAN},
        {NORM_IGNORECASE, u"b", u"A", CSTR_GREATER_THAN},
        {NORM_IGNORECASE, u"ab", u"abc", CSTR_LESS_THAN},
        {NORM_IGNORECASE, u"", u"", CSTR_EQUAL},
        {0, u"a", u"A", CSTR_LESS_THAN},  // lowercase first when otherwise equal
        {0, u"A", u"b", CSTR_LESS_THAN},
        {0, u"Zebra", u"apple", CSTR_GREATER_THAN},
        // Punctuation, then digits, then letters.
        {SORT_STRINGSORT, u"_x", u"ax", CSTR_LESS_THAN},
        {SORT_STRINGSORT, u"{x", u"ax", CSTR_LESS_THAN},
        {SORT_STRINGSORT, u"~", u"0", CSTR_LESS_THAN},
        {SORT_STRINGSORT, u"9", u"a", CSTR_LESS_THAN},
        {SORT_STRINGSORT | NORM_IGNORECASE, u"co-op", u"coop", CSTR_LESS_THAN},
        // Word sort: the hyphen weighs only on a tie.
        {NORM_IGNORECASE, u"co-op", u"coop", CSTR_LESS_THAN},
        {NORM_IGNORECASE, u"co-op", u"coo", CSTR_GREATER_THAN},
        {NORM_IGNORECASE, u"co-oz", u"coop", CSTR_GREATER_THAN},
        {NORM_IGNORESYMBOLS | NORM_IGNORECASE, u"a.b", u"ab", CSTR_EQUAL},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(DebugStr(c.a) + " vs " + DebugStr(c.b) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(CompareStringW(LOCALE_SYSTEM_DEFAULT, c.flags, c.a, -1, c.b, -1), c.result);
        // The results less, equal and greater are 1, 2 and 3, so subtracting from 4 swaps the
        // outer two and keeps equal: 4 - 1 = 3, 4 - 2 = 2.
        int mirrored = 4 - c.result;
        EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.b, -1, c.a, -1), mirrored);
    }
}

TEST(Collation, CountsAndErrors) {
    // The counts end the comparison before the differing fourth character.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abcX", 3, u"abcY", 3), CSTR_EQUAL);
    SetLastError(0);
    // Zero is none of the three comparison results, so it can only mean failure.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x40000000, u"a", -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));

    EXPECT_LT(lstrcmpW(u"a", u"B"), 0);
    EXPECT_LT(lstrcmpW(u"a", u"A"), 0);
    EXPECT_EQ(lstrcmpiW(u"a", u"A"), 0);
    // A null string is accepted here, unlike in CompareStringW, and sorts before any text.
    EXPECT_LT(lstrcmpW(nullptr, u"a"), 0);
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
}

}  // namespace
