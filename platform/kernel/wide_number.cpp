// Number parsing and printing on wide text as the device's CRT does it: _wtoi, wcstol, wcstod,
// _itow and their kin. The device's long is 32 bits, so the long-typed calls keep that range.
#include <nemar/crt_wide.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// The 99 for any other character, the terminator included, is above the largest base of 36, so the
// digit loop in ParseInteger stops there without a separate end test.
int DigitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 99;
}

const WCHAR* SkipSpace(const WCHAR* text) {
    while (iswspace(*text))
        ++text;
    return text;
}

// The sign is kept apart from the magnitude so that one parse serves both ClampSigned and
// ClampUnsigned, which apply the range of the calling function.
struct ParsedInteger {
    bool negative = false;
    bool overflow = false;  // the magnitude exceeded 64 bits
    std::uint64_t magnitude = 0;
};

// Parses [space][sign][0x]digits in base (0 = by prefix); *end is the first character after
// the digits, or text itself when there were none.
ParsedInteger ParseInteger(const WCHAR* text, WCHAR** end, int base) {
    ParsedInteger result;
    const WCHAR* p = SkipSpace(text);
    if (*p == u'+' || *p == u'-')
        result.negative = *p++ == u'-';
    // The prefix counts only when a hex digit follows. "0xg" therefore reads as the single digit 0
    // and ends at the 'x'. Each character is read only after the one before it matched, so the
    // test stays within the string.
    bool hexPrefix = p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16;
    if (base == 0)
        base = hexPrefix ? 16 : (p[0] == u'0' ? 8 : 10);
    if (base == 16 && hexPrefix)
        p += 2;
    const WCHAR* digits = p;
    // A base outside 2 to 36 takes no digits, so the result is 0 and *end is text, as for text
    // without a number.
    if (base >= 2 && base <= 36) {
        for (int d; (d = DigitValue(*p)) < base; ++p) {
            // Tests before multiplying, since the product itself could wrap. In base 10 with
            // magnitude 1844674407370955161, a next digit of 5 still fits and 6 does not. The loop
            // runs on after an overflow so that *end lands behind the whole number.
            if (result.magnitude > (UINT64_MAX - d) / base)
                result.overflow = true;
            else
                result.magnitude = result.magnitude * base + d;
        }
    }
    // Without digits the skipped space and sign are given back too: for "  -x" *end is the start
    // of the text, not the 'x'.
    if (end)
        *end = const_cast<WCHAR*>(p == digits ? text : p);
    return result;
}

// The signed value clamped to [minimum, maximum]; errno = ERANGE when clamped.
long long ClampSigned(const ParsedInteger& parsed, long long minimum, long long maximum) {
    if (parsed.negative) {
        // Adding 1 before negating avoids negating the minimum itself, which overflows for
        // LLONG_MIN. For INT32_MIN this gives 2147483647 + 1 = 2147483648.
        std::uint64_t limit = static_cast<std::uint64_t>(-(minimum + 1)) + 1;
        if (parsed.overflow || parsed.magnitude > limit) {
            errno = ERANGE;
            return minimum;
        }
        // A magnitude equal to the limit returns the minimum directly, because 2^63 has no
        // positive long long to negate.
        return parsed.magnitude == limit ? minimum : -static_cast<long long>(parsed.magnitude);
    }
    if (parsed.overflow || parsed.magnitude > static_cast<std::uint64_t>(maximum)) {
        errno = ERANGE;
        return maximum;
    }
    return static_cast<long long>(parsed.magnitude);
}

// A negative value is negated in the unsigned range, as strtoul does ("-1" is the maximum).
std::uint64_t ClampUnsigned(const ParsedInteger& parsed, std::uint64_t maximum) {
    if (parsed.overflow || parsed.magnitude > maximum) {
        errno = ERANGE;
        return maximum;
    }
    // The maximum is all one bits, so it also serves as the mask that cuts the 64-bit negation to
    // the width of the result: "-2" with UINT32_MAX gives 4294967294.
    return parsed.negative ? (0 - parsed.magnitude) & maximum : parsed.magnitude;
}

// No length is passed: the caller's buffer must hold the digits, a possible minus sign and the
// terminator, up to 65 units for 64 bits in radix 2.
WCHAR* WriteUnsigned(std::uint64_t value, bool negative, WCHAR* buffer, int radix) {
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    WCHAR digits[66];
    int n = 0;
    // The body runs before the test so that zero prints as "0". Digits come out lowest first and
    // are copied in reverse below.
    do {
        int d = static_cast<int>(value % radix);
        digits[n++] = static_cast<WCHAR>(d < 10 ? u'0' + d : u'a' + d - 10);
        value /= radix;
    } while (value);
    WCHAR* out = buffer;
    if (negative)
        *out++ = u'-';
    while (n)
        *out++ = digits[--n];
    *out = 0;
    return buffer;
}

// Only radix 10 shows a minus sign; other radixes print the two's complement bits. The mask
// removes the sign extension to 64 bits, so -1 from _itow in radix 16 is "ffffffff" and not
// sixteen digits.
WCHAR* WriteSigned(long long value, std::uint64_t unsignedMask, WCHAR* buffer, int radix) {
    if (radix == 10 && value < 0)
        return WriteUnsigned(0 - static_cast<std::uint64_t>(value), true, buffer, radix);
    return WriteUnsigned(static_cast<std::uint64_t>(value) & unsignedMask, false, buffer, radix);
}

// Created on the first call and kept for the life of the process, so the decimal point stays '.'
// whatever locale the program sets.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

int _wtoi(const WCHAR* text) {
    return static_cast<int>(ClampSigned(ParseInteger(text, nullptr, 10), INT_MIN, INT_MAX));
}

// Clamps to 32 bits even where the host's long is wider.
long _wtol(const WCHAR* text) {
    return static_cast<long>(ClampSigned(ParseInteger(text, nullptr, 10), INT32_MIN, INT32_MAX));
}

long long _wtoi64(const WCHAR* text) {
    return ClampSigned(ParseInteger(text, nullptr, 10), LLONG_MIN, LLONG_MAX);
}

long wcstol(const WCHAR* text, WCHAR** end, int base) {
    return static_cast<long>(ClampSigned(ParseInteger(text, end, base), INT32_MIN, INT32_MAX));
}

unsigned long wcstoul(const WCHAR* text, WCHAR** end, int base) {
    return static_cast<unsigned long>(ClampUnsigned(ParseInteger(text, end, base), UINT32_MAX));
}

long long _wcstoi64(const WCHAR* text, WCHAR** end, int base) {
    return ClampSigned(ParseInteger(text, end, base), LLONG_MIN, LLONG_MAX);
}

unsigned long long _wcstoui64(const WCHAR* text, WCHAR** end, int base) {
    return ClampUnsigned(ParseInteger(text, end, base), UINT64_MAX);
}

double wcstod(const WCHAR* text, WCHAR** end) {
    // Collect [sign]digits[.digits][e[sign]digits] as ASCII and let strtod read it in the C
    // locale; the accepted text is what the device's CRT accepts.
    const WCHAR* p = SkipSpace(text);
    std::string ascii;
    if (*p == u'+' || *p == u'-')
        ascii += static_cast<char>(*p++);
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "+."
    // are not.
    std::size_t mantissaDigits = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p, ++mantissaDigits)
        ascii += static_cast<char>(*p);
    if (*p == u'.') {
        ascii += '.';
        for (++p; *p >= u'0' && *p <= u'9'; ++p, ++mantissaDigits)
            ascii += static_cast<char>(*p);
    }
    if (mantissaDigits == 0) {
        if (end)
            *end = const_cast<WCHAR*>(text);
        return 0.0;
    }
    // The exponent is taken only when a digit follows it. For "2e+" p stays at the 'e', the value
    // is 2 and *end points to the 'e'.
    if (*p == u'e' || *p == u'E') {
        const WCHAR* q = p + 1;
        if (*q == u'+' || *q == u'-')
            ++q;
        if (*q >= u'0' && *q <= u'9') {
            ascii += 'e';
            for (const WCHAR* s = p + 1; s < q; ++s)
                ascii += static_cast<char>(*s);
            for (p = q; *p >= u'0' && *p <= u'9'; ++p)
                ascii += static_cast<char>(*p);
        }
    }
    // The end comes from p, since strtod_l reads the ASCII copy and its end pointer would not
    // refer to the caller's text.
    if (end)
        *end = const_cast<WCHAR*>(p);
    return strtod_l(ascii.c_str(), nullptr, CLocale());
}

double _wtof(const WCHAR* text) {
    return wcstod(text, nullptr);
}

WCHAR* _itow(int value, WCHAR* buffer, int radix) {
    return WriteSigned(value, UINT32_MAX, buffer, radix);
}

WCHAR* _ltow(long value, WCHAR* buffer, int radix) {
    return WriteSigned(static_cast<std::int32_t>(value), UINT32_MAX, buffer, radix);
}

// The cast drops the upper half where the host's unsigned long has 64 bits.
WCHAR* _ultow(unsigned long value, WCHAR* buffer, int radix) {
    return WriteUnsigned(static_cast<std::uint32_t>(value), false, buffer, radix);
}

WCHAR* _i64tow(long long value, WCHAR* buffer, int radix) {
    return WriteSigned(value, UINT64_MAX, buffer, radix);
}

WCHAR* _ui64tow(unsigned long long value, WCHAR* buffer, int radix) {
    return WriteUnsigned(value, false, buffer, radix);
}
