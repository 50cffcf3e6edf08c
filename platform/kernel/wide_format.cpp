// The printf engine of the device's CRT, for wide and narrow output (see wide_format.h).
// Integers and strings are laid out here; floating-point digits come from float_format.cpp.
#include "wide_format.h"

#include "code_pages.h"
#include "float_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace nemar::kernel {

namespace {

// Default and Long both read an int for integers, but they must stay apart: Long marks a %c or %s
// argument as wide, while Default leaves that to the letter's case and the output width.
enum class Size { Default, Char, Short, Long, LongLong, Pointer, Wide, LongDouble };

// One parsed conversion. Run makes a fresh one for each '%', so flags, width and precision do not
// carry over. A type of 0 means the format ended before a conversion letter.
struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1;  // -1: not given
    Size size = Size::Default;
    char type = 0;
};

// %a: glibc's hexadecimal digits (the device's CRT has no other convention for it).
std::string HexFloatBody(const Spec& spec, double value) {
    // The longest format built here is "%+ #.*a", seven characters and the terminator, so 16 is
    // enough. Precision goes in as an argument through ".*" and is not spelled into the string.
    char format[16];
    std::snprintf(format, sizeof format, "%%%s%s%s.*%c", spec.plus ? "+" : "",
                  spec.space ? " " : "", spec.alt ? "#" : "", spec.type);
    char text[64];
    // Thirteen hex digits hold the 52 fraction bits of a double exactly (13 * 4 = 52). The cap of
    // 30 keeps the result within text: sign, "0x1.", 30 digits and an exponent such as "p-1022"
    // come to 41 characters.
    int precision = spec.precision < 0 ? 13 : std::min(spec.precision, 30);
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

// Walks the format once and appends to m_out. Each conversion is parsed into a Spec, its argument
// is taken from the shared va_list, and the text ends in Pad (numbers) or PadText (characters and
// strings). Arguments must be read in format order with the right size, since one wrong read
// shifts those after it.
template <class Char>
class Formatter {
public:
    Formatter(std::basic_string<Char>& out, va_list* args, FormatDialect dialect)
        : m_out(out), m_args(args), m_dialect(dialect) {}

    // Returns false only when Convert refuses a conversion, and what was appended before that
    // stays in m_out. A format that ends inside a conversion, such as "ab%5", still succeeds and
    // yields "ab".
    bool Run(const Char* format) {
        for (const Char* p = format; *p;) {
            if (*p != '%') {
                m_out.push_back(*p++);
                continue;
            }
            ++p;
            Spec spec;
            p = ParseSpec(p, spec);
            if (spec.type == 0)
                break;  // a lone '%' at the end prints nothing
            if (!Convert(spec))
                return false;
        }
        return true;
    }

private:
    static constexpr bool kWide = sizeof(Char) == 2;

    // Reads flags, width, precision, size and letter in that order and returns the position after
    // them. A '*' takes its int from the argument list at once, so "%*.*f" consumes width, then
    // precision, and the value is read later by Convert.
    const Char* ParseSpec(const Char* p, Spec& spec) {
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '#')
                spec.alt = true;
            else if (*p == '0')
                spec.zero = true;
            else
                break;
        }
        if (*p == '*') {
            spec.width = va_arg(*m_args, int);
            if (spec.width < 0) {
                spec.left = true;
                // A negative '*' width means left alignment with its absolute value: -8 acts like
                // "%-8". INT32_MIN has no positive counterpart in an int, so negating it would
                // overflow; it becomes no width.
                spec.width = spec.width == INT32_MIN ? 0 : -spec.width;
            }
            ++p;
        } else {
            p = ReadNumber(p, &spec.width);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                spec.precision = va_arg(*m_args, int);
                // Any negative '*' precision counts as not given, so the later tests need only
                // look for values below 0.
                if (spec.precision < 0)
                    spec.precision = -1;
                ++p;
            } else {
                // A '.' without digits means precision 0, which differs from -1: "%.d" prints
                // nothing for the value 0, while "%d" prints "0".
                spec.precision = 0;
                p = ReadNumber(p, &spec.precision);
            }
        }
        p = ParseSize(p, spec);
        // At the terminator p stays where it is and type stays 0, so Run stops there instead of
        // reading past the end.
        if (*p)
            spec.type = static_cast<char>(*p++ & 0x7F);
        return p;
    }

    static const Char* ReadNumber(const Char* p, int* value) {
        // All digits are consumed even once the value stops growing, so the rest are not mistaken
        // for a size or letter. The test precedes the multiplication, so the result is at most
        // 999999: "1234567" gives 123456 and cannot overflow.
        for (; *p >= '0' && *p <= '9'; ++p)
            if (*value < 100000)  // a width beyond this is a mistake, not a layout
                *value = *value * 10 + (*p - '0');
        return p;
    }

    // Looking ahead is bounded by the terminator: p[2] is read only after p[1] has matched a
    // digit. Without a size prefix p comes back unchanged and size stays Default.
    static const Char* ParseSize(const Char* p, Spec& spec) {
        switch (*p) {
            case 'h':
                if (p[1] == 'h') {
                    spec.size = Size::Char;
                    return p + 2;
                }
                spec.size = Size::Short;
                return p + 1;
            case 'l':
                if (p[1] == 'l') {
                    spec.size = Size::LongLong;
                    return p + 2;
                }
                spec.size = Size::Long;
                return p + 1;
            case 'L': spec.size = Size::LongDouble; return p + 1;
            case 'w': spec.size = Size::Wide; return p + 1;
            case 'j':
            case 'z':
            case 't': spec.size = Size::Pointer; return p + 1;
            // The longer forms must be tested first: "I64d" is a 64-bit value and "I32d" a 32-bit
            // one, while a bare 'I' takes the pointer's size.
            case 'I':
                if (p[1] == '6' && p[2] == '4') {
                    spec.size = Size::LongLong;
                    return p + 3;
                }
                if (p[1] == '3' && p[2] == '2') {
                    spec.size = Size::Long;
                    return p + 3;
                }
                spec.size = Size::Pointer;
                return p + 1;
            default: return p;
        }
    }

    bool Convert(const Spec& spec) {
        switch (spec.type) {
            case 'd':
            case 'i': FormatSigned(spec, ReadSigned(spec.size)); return true;
            case 'u': FormatUnsigned(spec, ReadUnsigned(spec.size), 10, false, ""); return true;
            case 'o': FormatUnsigned(spec, ReadUnsigned(spec.size), 8, false, ""); return true;
            case 'x': FormatUnsigned(spec, ReadUnsigned(spec.size), 16, false, "0x"); return true;
            case 'X': FormatUnsigned(spec, ReadUnsigned(spec.size), 16, true, "0X"); return true;
            case 'p': FormatPointer(spec); return true;
            case 'c':
            case 'C': FormatChar(spec); return true;
            case 's':
            case 'S': FormatString(spec); return true;
            // Ends the whole run with a failure. The argument is neither fetched nor written
            // through.
            case 'n': return false;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                // In this dialect the floating-point letters are ordinary characters: "%f" prints
                // "f", and no argument is consumed.
                if (m_dialect == FormatDialect::Wsprintf) {
                    m_out.push_back(static_cast<Char>(spec.type));
                    return true;
                }
                FormatFloatSpec(spec);
                return true;
            default:
                // '%%' and unknown conversions print the character itself.
                m_out.push_back(static_cast<Char>(spec.type));
                return true;
        }
    }

    long long ReadSigned(Size size) {
        switch (size) {
            // Variadic calls promote char and short to int, so an int is fetched and then
            // narrowed: %hhd with 200 prints -56.
            case Size::Char: return static_cast<signed char>(va_arg(*m_args, int));
            case Size::Short: return static_cast<short>(va_arg(*m_args, int));
            case Size::LongLong:
            case Size::Pointer: return va_arg(*m_args, long long);
            default: return va_arg(*m_args, int);  // the device's long is an int
        }
    }

    unsigned long long ReadUnsigned(Size size) {
        switch (size) {
            case Size::Char: return static_cast<unsigned char>(va_arg(*m_args, unsigned));
            case Size::Short: return static_cast<unsigned short>(va_arg(*m_args, unsigned));
            case Size::LongLong:
            case Size::Pointer: return va_arg(*m_args, unsigned long long);
            default: return va_arg(*m_args, unsigned);
        }
    }

    // Lays out sign/prefix, zero padding and digits within the width.
    void Pad(const Spec& spec, std::string_view prefix, std::string_view digits, bool zeroPad) {
        std::size_t length = prefix.size() + digits.size();
        // The comparison comes before the subtraction because the lengths are unsigned and would
        // wrap when the text is longer than the width. Width 8 with prefix "-" and digits "42"
        // leaves a fill of 5: "-0000042" with zero padding, "     -42" without. Left alignment
        // overrides zero padding.
        std::size_t fill = spec.width > 0 && static_cast<std::size_t>(spec.width) > length
                               ? spec.width - length
                               : 0;
        if (!spec.left && !zeroPad)
            m_out.append(fill, ' ');
        AppendAscii(prefix);
        if (!spec.left && zeroPad)
            m_out.append(fill, '0');
        AppendAscii(digits);
        if (spec.left)
            m_out.append(fill, ' ');
    }

    void AppendAscii(std::string_view text) {
        for (char c : text)
            m_out.push_back(static_cast<Char>(static_cast<unsigned char>(c)));
    }

    // Precision is the least number of digits: 42 with precision 5 gives "00042". Zero with
    // precision 0 gives an empty string; otherwise the do loop makes sure that zero still yields
    // one digit.
    static std::string Digits(unsigned long long value, int base, bool upper, int precision) {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string digits;
        if (!(value == 0 && precision == 0)) {
            do {
                digits.insert(digits.begin(), set[value % base]);
                value /= base;
            } while (value);
        }
        if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
            digits.insert(0, precision - digits.size(), '0');
        return digits;
    }

    void FormatSigned(const Spec& spec, long long value) {
        // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude
        // does not fit the signed type.
        unsigned long long magnitude =
            value < 0 ? 0 - static_cast<unsigned long long>(value) : value;
        std::string digits = Digits(magnitude, 10, false, spec.precision);
        const char* sign = value < 0 ? "-" : (spec.plus ? "+" : (spec.space ? " " : ""));
        // An explicit precision switches the zero flag off, so "%08.3d" with 5 prints five spaces
        // and "005".
        Pad(spec, sign, digits, spec.zero && spec.precision < 0);
    }

    void FormatUnsigned(const Spec& spec, unsigned long long value, int base, bool upper,
                        std::string_view altPrefix) {
        std::string digits = Digits(value, base, upper, spec.precision);
        std::string_view prefix;
        // The alternate form leaves zero without a prefix. Octal adds a '0' to the digits only if
        // precision has not already put one there: 8 prints as "010", and with precision 4 as
        // "0010".
        if (spec.alt && value != 0) {
            if (base == 16)
                prefix = altPrefix;
            else if (base == 8 && (digits.empty() || digits[0] != '0'))
                digits.insert(digits.begin(), '0');
        }
        Pad(spec, prefix, digits, spec.zero && spec.precision < 0);
    }

    void FormatPointer(const Spec& spec) {
        auto value = reinterpret_cast<std::uintptr_t>(va_arg(*m_args, void*));
        // Upper-case hexadecimal with every digit of the pointer's width, as the device shows.
        Pad(spec, "", Digits(value, 16, true, sizeof(void*) * 2), false);
    }

    // Whether a %c / %s argument is wide: l and w say wide, h says narrow; otherwise the
    // lowercase conversion takes the engine's own width and the uppercase one the other.
    bool ArgumentIsWide(const Spec& spec) const {
        // Size prefixes win over the letter's case. Without one, %s is wide in the wide engine and
        // narrow in the narrow engine, and %S is the reverse.
        if (spec.size == Size::Long || spec.size == Size::Wide)
            return true;
        if (spec.size == Size::Short)
            return false;
        bool own = spec.type == 'c' || spec.type == 's';
        return own == kWide;
    }

    void FormatChar(const Spec& spec) {
        std::basic_string<Char> text;
        if (ArgumentIsWide(spec)) {
            auto c = static_cast<char16_t>(va_arg(*m_args, int));
            // The view has an explicit length of one, so a zero character is not taken for an
            // empty string here.
            text = Convert(std::u16string_view(&c, 1));
        } else {
            char c = static_cast<char>(va_arg(*m_args, int));
            text = Convert(std::string_view(&c, 1));
        }
        PadText(spec, text);
    }

    void FormatString(const Spec& spec) {
        // The precision bounds the reading itself, so an argument with a precision needs no
        // terminator within that many units. It also shortens the null text: "%.3s" with a null
        // pointer prints "(nu".
        std::size_t limit = spec.precision >= 0 ? spec.precision : SIZE_MAX;
        std::basic_string<Char> text;
        if (ArgumentIsWide(spec)) {
            const auto* s = va_arg(*m_args, const char16_t*);
            if (!s)
                s = u"(null)";
            std::size_t n = 0;
            while (n < limit && s[n])
                ++n;
            text = Convert(std::u16string_view(s, n));
        } else {
            const char* s = va_arg(*m_args, const char*);
            if (!s)
                s = "(null)";
            text = Convert(std::string_view(s, strnlen(s, limit)));
        }
        // The first limit counted units of the argument, this one counts units of output. Wide
        // text converted to a multibyte code page can grow beyond the precision.
        if (text.size() > limit)
            text.resize(limit);
        PadText(spec, text);
    }

    void PadText(const Spec& spec, const std::basic_string<Char>& text) {
        std::size_t fill = spec.width > 0 && static_cast<std::size_t>(spec.width) > text.size()
                               ? spec.width - text.size()
                               : 0;
        if (!spec.left)
            m_out.append(fill, spec.zero ? '0' : ' ');
        m_out += text;
        if (spec.left)
            m_out.append(fill, ' ');
    }

    // The conversion must be chosen with if constexpr: the branch not taken returns the other
    // string type and would not compile for this Char.
    static std::basic_string<Char> Convert(std::u16string_view text) {
        if constexpr (kWide)
            return std::u16string(text);
        else
            return WideToAnsi(text);
    }

    static std::basic_string<Char> Convert(std::string_view text) {
        if constexpr (kWide)
            return AnsiToWide(text);
        else
            return std::string(text);
    }

    void FormatFloatSpec(const Spec& spec) {
        // The device's long double is a double, so %Lf reads a double too.
        double value = va_arg(*m_args, double);
        std::string body;
        if (spec.type == 'a' || spec.type == 'A') {
            body = HexFloatBody(spec, value);
        } else {
            FloatSpec floatSpec{spec.type, spec.precision, spec.alt, spec.plus, spec.space};
            body = nemar::kernel::FormatFloat(value, floatSpec);
        }
        // Infinities and NaNs are padded with spaces even with the zero flag. Unlike for integers,
        // a given precision does not switch zero padding off.
        bool zeroPad = spec.zero && std::isfinite(value);
        std::string_view sign;
        std::string_view digits = body;
        // The sign is split off so that zeros go after it: "-1.5" in width 8 becomes "-00001.5".
        // Both views point into body, which must stay unchanged until Pad returns.
        if (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) {
            sign = std::string_view(body).substr(0, 1);
            digits.remove_prefix(1);
        }
        Pad(spec, sign, digits, zeroPad);
    }

    std::basic_string<Char>& m_out;
    // A pointer to the caller's list, so what is read here also advances it for the caller.
    va_list* m_args;
    FormatDialect m_dialect;
};

}  // namespace

// Appends to out without clearing it. The character type of out selects the engine, and with it
// the default meaning of %c and %s.
bool FormatText(std::u16string& out, const char16_t* format, va_list* args, FormatDialect dialect) {
    return Formatter<char16_t>(out, args, dialect).Run(format);
}

bool FormatText(std::string& out, const char* format, va_list* args, FormatDialect dialect) {
    return Formatter<char>(out, args, dialect).Run(format);
}

}  // namespace nemar::kernel
