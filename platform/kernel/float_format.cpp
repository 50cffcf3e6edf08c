// Floating-point conversions with the device CRT's digits (see float_format.h).
//
// glibc gives the 17 significant digits correctly rounded ("%.16e"); the rest is decimal
// string work: rounding half up to the digits the conversion needs, then laying out %e, %f or
// %g. Rounding the 17-digit string again is what the device's CRT does too, so ties and the
// digits past the 17th come out as on the device.
#include "float_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nemar::kernel {

namespace {

constexpr int kSignificantDigits = 17;

// A positive value as 0.d1d2d3... x 10^exponent.
struct Decimal {
    std::string digits;  // no leading zeros unless the value is zero ("0")
    int exponent = 0;
};

Decimal ToDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0) {
        d.digits = "0";
        d.exponent = 1;
        return d;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, magnitude);
    // "d.dddddddddddddddde+XX"
    d.digits.push_back(text[0]);
    const char* p = text + 2;
    while (*p != 'e')
        d.digits.push_back(*p++);
    d.exponent = std::atoi(p + 1) + 1;
    return d;
}

// Keeps count significant digits, rounding half up (count may be 0 or negative: the value
// then rounds to 0 or to one unit of the first kept place).
Decimal RoundTo(Decimal d, int count) {
    if (count >= static_cast<int>(d.digits.size()) || d.digits == "0")
        return d;
    bool up = count >= 0 && d.digits[count] >= '5';
    if (count < 0) {
        d.digits = "0";
        return d;
    }
    d.digits.resize(count);
    if (up) {
        int i = count - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i)
            d.digits[i] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    if (d.digits.empty()) {
        d.digits = "0";
        d.exponent = 1;
    }
    return d;
}

char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

bool IsZero(const Decimal& d) {
    return d.digits.find_first_not_of('0') == std::string::npos;
}

std::string FixedText(const Decimal& value, int precision, bool alt) {
    Decimal d = RoundTo(value, value.exponent + precision);
    if (IsZero(d))
        d.exponent = 1;
    std::string text;
    if (d.exponent <= 0)
        text = "0";
    for (int i = 0; i < d.exponent; ++i)
        text.push_back(DigitAt(d, i));
    if (precision > 0 || alt)
        text.push_back('.');
    for (int i = 0; i < precision; ++i)
        text.push_back(DigitAt(d, d.exponent + i));
    return text;
}

std::string ExponentText(const Decimal& value, int precision, bool alt, char e) {
    Decimal d = RoundTo(value, precision + 1);
    int exponent = IsZero(d) ? 0 : d.exponent - 1;
    std::string text(1, DigitAt(d, 0));
    if (precision > 0 || alt)
        text.push_back('.');
    for (int i = 1; i <= precision; ++i)
        text.push_back(DigitAt(d, i));
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%c%03d", e, exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

// %g: the shorter of %e and %f by the C rule, trailing zeros removed unless '#'.
std::string GeneralText(const Decimal& value, int precision, bool alt, char e) {
    if (precision == 0)
        precision = 1;
    Decimal d = RoundTo(value, precision);
    int exponent = IsZero(d) ? 0 : d.exponent - 1;
    std::string text = exponent < -4 || exponent >= precision
                           ? ExponentText(value, precision - 1, alt, e)
                           : FixedText(value, precision - 1 - exponent, alt);
    if (!alt) {
        std::size_t mark = text.find(e);
        std::string tail = mark == std::string::npos ? "" : text.substr(mark);
        std::string body = text.substr(0, mark);
        if (body.find('.') != std::string::npos) {
            body.erase(body.find_last_not_of('0') + 1);
            if (body.back() == '.')
                body.pop_back();
        }
        text = body + tail;
    }
    return text;
}

std::string SpecialText(double value, const FloatSpec& spec, bool* negative) {
    *negative = std::signbit(value);
    std::string text;
    if (std::isinf(value)) {
        text = "1.#INF";
    } else {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        bool quiet = (bits >> 51) & 1;
        std::uint64_t payload = bits & ((std::uint64_t{1} << 51) - 1);
        text = quiet && payload == 0 && *negative ? "1.#IND" : (quiet ? "1.#QNAN" : "1.#SNAN");
    }
    char type = spec.type;
    int precision = spec.precision < 0 ? 6 : spec.precision;
    if (type == 'f' || type == 'F' || type == 'e' || type == 'E') {
        int shown = static_cast<int>(text.size()) - 2;  // characters after "1."
        if (precision > shown)
            text.append(precision - shown, '0');
        if (type == 'e' || type == 'E')
            text += type == 'e' ? "e+000" : "E+000";
    }
    return text;
}

}  // namespace

std::string FormatFloat(double value, const FloatSpec& spec) {
    bool negative = std::signbit(value);
    std::string text;
    if (!std::isfinite(value)) {
        text = SpecialText(value, spec, &negative);
    } else {
        Decimal d = ToDecimal(std::fabs(value));
        int precision = spec.precision < 0 ? 6 : spec.precision;
        switch (spec.type) {
            case 'e':
            case 'E': text = ExponentText(d, precision, spec.alt, spec.type); break;
            case 'g':
            case 'G':
                text = GeneralText(d, precision, spec.alt, spec.type == 'g' ? 'e' : 'E');
                break;
            default: text = FixedText(d, precision, spec.alt); break;
        }
    }
    const char* sign = negative ? "-" : (spec.plus ? "+" : (spec.space ? " " : ""));
    return sign + text;
}

}  // namespace nemar::kernel
