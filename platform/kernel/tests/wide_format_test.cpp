// The printf family on WCHAR: one table of format cases with the device's output, then the
// buffer rules of each call (counted, unbounded, wsprintf's limit, %n refused).
#include <nemar/crt_wide.h>

#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using nemar::trace::DebugStr;

// Formats into a fixed buffer and hands the text back as a string, so that a table row can be
// compared with its expected output. Each row stores a closure that calls this helper with its own
// argument types, and the table test runs the closures one by one. The tests after the table call
// the print functions directly, because there the return value and the exact buffer contents
// matter. Output must fit 511 characters and a terminator.
template <class... Args>
std::u16string Format(const WCHAR* format, Args... args) {
    WCHAR buffer[512];
    int n = swprintf(buffer, 512, format, args...);
    EXPECT_GE(n, 0) << DebugStr(format);
    return buffer;
}

// The call is kept as a function without parameters because the rows pass different argument
// types, which have to reach the variadic call unchanged.
struct FormatCase {
    const char16_t* expected;
    std::function<std::u16string()> run;
};

// The format is part of the variadic arguments, so a row with no values, such as "100%%", still
// expands correctly. Capturing by value copies the local variable indefinite into its row's
// closure.
#define ROW(expected, ...) {expected, [=] { return Format(__VA_ARGS__); }}

TEST(WideFormat, ConversionsAsTheDeviceShowsThem) {
    // The sign bit is what separates the two NaN outputs in the table: the negative quiet NaN
    // prints as -1.#IND, the positive one as 1.#QNAN.
    const double indefinite = -std::numeric_limits<double>::quiet_NaN();
    // Several rows differ from what other C libraries print. 2.25 and 0.25 are exact in binary, so
    // they are true ties and become 2.3 and 0.3, where rounding to even gives 2.2 and 0.2.
    // Exponents have at least three digits. %.20f of 0.1 prints 17 significant digits and fills up
    // with zeros. Infinity under %f is padded to six places after the point, hence -1.#INF00. %hd
    // keeps the low 16 bits, so 65535 becomes -1. A negative * width means left-justified, and an
    // unknown conversion such as %y prints its letter.
    const FormatCase kCases[] = {
        ROW(u"A", u"%c", u'A'),
        ROW(u"\u00e9", u"%c", u'\u00e9'),
        ROW(u"x", u"%C", 'x'),
        ROW(u"-42", u"%d", -42),
        ROW(u"+42", u"%+d", 42),
        ROW(u"  42", u"%4d", 42),
        ROW(u"42  |", u"%-4d|", 42),
        ROW(u"4294967295", u"%u", 4294967295u),
        ROW(u"ff", u"%x", 255),
        ROW(u"FF", u"%X", 255),
        ROW(u"0xff", u"%#x", 255),
        ROW(u"0", u"%#x", 0),
        ROW(u"0XAB", u"%#X", 0xAB),
        ROW(u"05", u"%02x", 5),
        ROW(u"07", u"%02d", 7),
        ROW(u"-07", u"%03d", -7),
        ROW(u"00042", u"%.5d", 42),
        ROW(u"", u"%.0d", 0),
        ROW(u"017", u"%#o", 15),
        ROW(u"-5", u"%ld", static_cast<LONG>(-5)),
        ROW(u"4000000000", u"%lu", static_cast<DWORD>(4000000000u)),
        ROW(u"-9000000000", u"%I64d", static_cast<INT64>(-9000000000LL)),
        ROW(u"18446744073709551615", u"%I64u", ~0ULL),
        ROW(u"12345678901", u"%lld", 12345678901LL),
        ROW(u"7", u"%I32d", 7),
        ROW(u"-1", u"%hd", 65535),
        ROW(u"3.141590", u"%f", 3.14159),
        ROW(u"2.3", u"%.1lf", 2.25),  // ties round away from zero on the device
        ROW(u"0.3", u"%.1f", 0.25),
        ROW(u"3.14", u"%0.2f", 3.14159),
        ROW(u" 7.5%", u"%4.1f%%", 7.5),
        ROW(u"99.9%", u"%3.1f%%", 99.94),
        ROW(u"0.1", u"%0.01f", 0.05),
        ROW(u"0.10000000000000001000", u"%.20f", 0.1),
        ROW(u"-0000.50", u"%08.2f", -0.5),
        ROW(u"1e+020", u"%g", 1e20),
        ROW(u"0.0001", u"%g", 0.0001),
        ROW(u"1e-005", u"%g", 0.00001),
        ROW(u"100000", u"%g", 100000.0),
        ROW(u"1.5", u"%g", 1.5),
        ROW(u"0.333333333333333", u"%.15g", 1.0 / 3),
        ROW(u"0.3333333333333333", u"%.16g", 1.0 / 3),
        ROW(u"0.1", u"%.15g", 0.1),
        ROW(u"123456789012345", u"%.15g", 123456789012345.0),
        ROW(u"1.23456789012346e+015", u"%.15g", 1234567890123456.0),
        ROW(u"1.000000e+000", u"%e", 1.0),
        ROW(u"1.50E-010", u"%.2E", 1.5e-10),
        ROW(u"0", u"%g", 0.0),
        ROW(u"1.#INF", u"%g", std::numeric_limits<double>::infinity()),
        ROW(u"-1.#INF00", u"%f", -std::numeric_limits<double>::infinity()),
        ROW(u"-1.#IND", u"%.15g", indefinite),
        ROW(u"1.#QNAN", u"%g", std::numeric_limits<double>::quiet_NaN()),
        ROW(u"wide", u"%s", u"wide"),
        ROW(u"narrow", u"%S", "narrow"),
        ROW(u"wide", u"%ls", u"wide"),
        ROW(u"narrow", u"%hs", "narrow"),
        ROW(u"wide", u"%ws", u"wide"),
        ROW(u"caf\u00e9", u"%S", "caf\xE9"),  // through the ANSI code page, 1252
        ROW(u"(null)", u"%s", static_cast<const WCHAR*>(nullptr)),
        ROW(u"   ab", u"%5s", u"ab"),
        ROW(u"ab   |", u"%-5s|", u"ab"),
        ROW(u"abc", u"%.3s", u"abcdef"),
        ROW(u"ab", u"%.*s", 2, u"abcdef"),
        ROW(u"   42", u"%*d", 5, 42),
        ROW(u"42   |", u"%*d|", -5, 42),
        ROW(u"00000000DEADBEEF", u"%p", reinterpret_cast<void*>(0xDEADBEEF)),
        ROW(u"100%", u"100%%"),
        ROW(u"[y]", u"[%y]"),
    };
    for (const FormatCase& c : kCases) {
        std::u16string got = c.run();
        SCOPED_TRACE(DebugStr(c.expected));
        EXPECT_EQ(got, c.expected) << DebugStr(got.c_str());
    }
}

#undef ROW

TEST(WideFormat, DeviceFormWithoutCountWritesTheWholeText) {
    WCHAR buffer[64];
    // The result counts characters without the terminator: 11 for the path, 3 and 1 for the
    // numbers, 2 bars and the newline make 18.
    EXPECT_EQ(swprintf(buffer, u"%s|%lu|%lu\n", u"\\NAND\\a.avi", DWORD{100}, DWORD{5}), 18);
    EXPECT_EQ(std::u16string(buffer), u"\\NAND\\a.avi|100|5\n");
}

TEST(WideFormat, CountedFormsCutAndTerminate) {
    struct Case {
        size_t count;
        int result;
        const char16_t* stored;
    };
    // The count includes the terminator. "hello" needs 6, so a count of 5 stores "hell" and
    // returns -1, and a count of 1 leaves room for the terminator alone.
    const Case kCases[] = {
        {10, 5, u"hello"}, {6, 5, u"hello"}, {5, -1, u"hell"}, {1, -1, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.count);
        WCHAR buffer[16];
        // The filler would show up in the comparison if a cut text were left without its
        // terminator.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(_snwprintf(buffer, c.count, u"%s", u"hello"), c.result);
        EXPECT_EQ(std::u16string(buffer), c.stored);
        // Filled again so that the second call cannot pass on the text the first one left.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(swprintf(buffer, c.count, u"%s", u"hello"), c.result);
        EXPECT_EQ(std::u16string(buffer), c.stored);
    }
}

TEST(WideFormat, PercentNIsRefused) {
    WCHAR buffer[16] = u"unchanged";
    int written = 0;
    EXPECT_EQ(swprintf(buffer, 16, u"ab%n", &written), -1);
    // The text before %n is not kept either: the buffer ends up empty, and the target of %n is not
    // written.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(written, 0);
}

TEST(WideFormat, ScwprintfMeasures) {
    // "123-abcd" has 8 characters; the terminator is not counted.
    EXPECT_EQ(_scwprintf(u"%d-%s", 123, u"abcd"), 8);
}

TEST(WideFormat, WsprintfHasNoFloatsAndStopsAt1024) {
    WCHAR buffer[1100];
    // %f is not a conversion here, so its letter is printed and the 1.5 is never formatted: "30%
    // f" has 5 characters.
    EXPECT_EQ(wsprintfW(buffer, u"%d%% %f", 30, 1.5), 5);
    EXPECT_EQ(std::u16string(buffer), u"30% f");

    // The buffer holds 1100 characters, more than the limit, so the cut at 1023 plus a terminator
    // comes from the function and not from the buffer's size.
    std::u16string longText(2000, u'x');
    EXPECT_EQ(wsprintfW(buffer, u"%s", longText.c_str()), 1023);
    EXPECT_EQ(std::char_traits<char16_t>::length(buffer), 1023u);

    EXPECT_EQ(wsprintf(buffer, u"%s (%s)", u"LCD", u"battery"), 13);
    EXPECT_EQ(std::u16string(buffer), u"LCD (battery)");
}

TEST(WideFormat, NarrowSnprintfTakesNarrowS) {
    char buffer[32];
    // In the narrow call the letters swap meaning: %s takes narrow text and %S takes wide text.
    EXPECT_EQ(_snprintf(buffer, sizeof buffer, "%s/%S/%ld", "n", u"w", static_cast<LONG>(-1)), 6);
    EXPECT_STREQ(buffer, "n/w/-1");
    // As in the wide counted forms, a size of 4 stores three characters and a terminator, and the
    // cut is reported as -1.
    EXPECT_EQ(_snprintf(buffer, 4, "%s", "toolong"), -1);
    EXPECT_STREQ(buffer, "too");
}

}  // namespace
