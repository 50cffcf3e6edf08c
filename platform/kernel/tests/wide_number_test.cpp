// Number parsing and printing on wide text with the device CRT's ranges (long is 32 bits).
#include <nemar/crt_wide.h>

#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using nemar::trace::DebugStr;

// Runs tables of texts through the number parsers and checks both the value and, where the call
// reports it, how many characters were used. Values out of range are clamped to the limits of the
// type and do not wrap. The last test goes the other way and prints integers in several radixes.
// The expected limits are those of a 32-bit long, whatever the host's own long is.
TEST(WideNumber, AtoiFamilyStopsAtTheFirstNonDigit) {
    struct Case {
        const WCHAR* text;
        long long asInt;
        long long asInt64;
    };
    // Leading blanks and one sign are accepted, but a blank after the sign ends the number, so "-
    // 5" gives 0. No hexadecimal prefix is read: "0x1A" stops at the x.
    const Case kCases[] = {
        {u"42", 42, 42},
        {u"-7", -7, -7},
        {u"  +12abc", 12, 12},
        {u"", 0, 0},
        {u"abc", 0, 0},
        {u"0x1A", 0, 0},
        {u"123456789012", 2147483647, 123456789012LL},
        {u"-99999999999", -2147483648LL, -99999999999LL},
        {u"36000000000|x", 2147483647, 36000000000LL},
        {u"99999999999999999999", 2147483647, 9223372036854775807LL},
        {u"- 5", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(DebugStr(c.text));
        EXPECT_EQ(_wtoi(c.text), c.asInt);
        EXPECT_EQ(_wtol(c.text), c.asInt);
        EXPECT_EQ(_wtoi64(c.text), c.asInt64);
    }
}

TEST(WideNumber, StrtolWithBasesAndEnds) {
    struct Case {
        const WCHAR* text;
        int base;
        long value;
        unsigned long uvalue;
        size_t used;
    };
    // The unsigned call negates within 32 bits, so "-1" gives 4294967295. 4294967296 is too large
    // for both calls, yet all ten digits are used. "zz" in base 36 is 35 * 36 + 35 = 1295. With no
    // digits at all, the end pointer goes back to the start, before the blanks.
    const Case kCases[] = {
        {u"0x1f", 0, 31, 31, 4},
        {u"0x1f", 16, 31, 31, 4},
        {u"1f", 16, 31, 31, 2},
        {u"017", 0, 15, 15, 3},
        {u"0x", 16, 0, 0, 1},  // "0" is read; the x is not a digit
        {u"-1", 10, -1, 4294967295ul, 2},
        {u"4294967296", 10, 2147483647, 4294967295ul, 10},
        {u"zz", 36, 1295, 1295, 2},
        {u"  ", 10, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(DebugStr(c.text));
        WCHAR* end = nullptr;
        EXPECT_EQ(wcstol(c.text, &end, c.base), c.value);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used);
        EXPECT_EQ(wcstoul(c.text, &end, c.base), c.uvalue);
    }
    // A successful call does not clear errno, so it is zeroed first. The null end pointer shows
    // that this argument is optional.
    errno = 0;
    wcstol(u"9999999999", nullptr, 10);
    EXPECT_EQ(errno, ERANGE);
}

TEST(WideNumber, StrtodReadsDecimalNotationOnly) {
    struct Case {
        const WCHAR* text;
        double value;
        size_t used;
    };
    // An exponent without digits is given back, so "1e+" uses one character. Leading blanks count
    // as used: " .5" gives 3. The comma is no decimal point.
    const Case kCases[] = {
        {u"0.0", 0.0, 3},    {u"-1.5e3x", -1500.0, 6}, {u" .5", 0.5, 3},
        {u"1e", 1.0, 1},     {u"1e+", 1.0, 1},         {u"0x10", 0.0, 1},
        {u"inf", 0.0, 0},    {u"", 0.0, 0},            {u"12.", 12.0, 3},
        {u"1,5", 1.0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(DebugStr(c.text));
        WCHAR* end = nullptr;
        EXPECT_DOUBLE_EQ(wcstod(c.text, &end), c.value);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used);
    }
    EXPECT_DOUBLE_EQ(_wtof(u"3.25"), 3.25);
}

TEST(WideNumber, ItowFamily) {
    // The longest result is 64 binary digits and a terminator, which fits.
    WCHAR buffer[70];
    EXPECT_EQ(std::u16string(_itow(-42, buffer, 10)), u"-42");
    // Only radix 10 prints a minus sign; other radixes show the 32-bit pattern.
    EXPECT_EQ(std::u16string(_itow(-1, buffer, 16)), u"ffffffff");
    EXPECT_EQ(std::u16string(_itow(0, buffer, 2)), u"0");
    EXPECT_EQ(std::u16string(_ltow(-5, buffer, 10)), u"-5");
    EXPECT_EQ(std::u16string(_ultow(4294967295ul, buffer, 10)), u"4294967295");
    EXPECT_EQ(std::u16string(_i64tow(-9000000000LL, buffer, 10)), u"-9000000000");
    EXPECT_EQ(std::u16string(_ui64tow(~0ULL, buffer, 2)), std::u16string(64, u'1'));
    EXPECT_EQ(std::u16string(_itow(35, buffer, 36)), u"z");
    EXPECT_EQ(std::u16string(_itow(5, buffer, 1)), u"");  // no such radix
}

}  // namespace
