// swscanf with the device CRT's semantics: l is 32 bits for integers and double for floats,
// %s/%c/%[ store wide text, %S/%C/%hs narrow text (through the ANSI code page). Integers are
// read with the same parser as wcstol, floats with wcstod, so a field reads as those calls do.
#include <nemar/crt_wide.h>

#include "code_pages.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// For integers Long stores 32 bits just as Default does; for floating point Long, LongLong and
// Double all select a double target.
enum class Size { Default, Char, Short, Long, LongLong, Double };

struct ScanSpec {
    bool suppress = false;
    int width = 0;  // 0: not given
    Size size = Size::Default;
    bool wide = true;  // for c, s, [
    WCHAR type = 0;
};

// Serves one scan: m_in moves forward through the input while each stored conversion takes the
// next pointer from m_args, in format order. A suppressed conversion takes no argument, so the
// later ones still match theirs.
class Scanner {
public:
    Scanner(const WCHAR* input, va_list* args) : m_in(input), m_start(input), m_args(args) {}

    // Walks the format until it ends or something fails to match. For input "12,ab" and format
    // "%d,%s", %d stores 12, the literal comma is matched, %s stores "ab" and the result is 2.
    int Run(const WCHAR* format) {
        for (const WCHAR* f = format; *f;) {
            // Space in the format matches any run of space in the input, including none.
            if (iswspace(*f)) {
                SkipSpace();
                ++f;
                continue;
            }
            // "%%" is handled here as a literal percent sign; unlike other literals it skips space
            // in the input first.
            if (*f != u'%' || f[1] == u'%') {
                WCHAR literal = *f;
                f += literal == u'%' ? 2 : 1;
                if (literal == u'%')
                    SkipSpace();
                if (*m_in != literal)
                    return Result();
                ++m_in;
                continue;
            }
            ScanSpec spec;
            f = ParseSpec(f + 1, spec);
            // A zero type means the format ended inside a specification. f goes in by reference
            // because a scan set extends past the '[' that ParseSpec stopped behind.
            if (!spec.type || !Convert(spec, f))
                return Result();
        }
        return m_assigned;
    }

private:
    // EOF when the input ran out before anything was converted, as scanf reports it.
    int Result() const { return (m_assigned == 0 && !m_converted && *m_in == 0) ? EOF : m_assigned; }

    void SkipSpace() {
        while (*m_in && iswspace(*m_in))
            ++m_in;
    }

    // Reads '*', width, size and type in that order. Returns the position after the type, or the
    // terminator itself when the format is cut short, so nothing reads beyond it.
    const WCHAR* ParseSpec(const WCHAR* f, ScanSpec& spec) {
        if (*f == u'*') {
            spec.suppress = true;
            ++f;
        }
        for (; *f >= u'0' && *f <= u'9'; ++f)
            spec.width = spec.width * 10 + (*f - u'0');
        switch (*f) {
            case u'h':
                spec.wide = false;
                spec.size = f[1] == u'h' ? Size::Char : Size::Short;
                f += f[1] == u'h' ? 2 : 1;
                break;
            case u'l':
                spec.size = f[1] == u'l' ? Size::LongLong : Size::Long;
                f += f[1] == u'l' ? 2 : 1;
                break;
            case u'L': spec.size = Size::Double; ++f; break;
            case u'w': ++f; break;
            case u'I':
                if (f[1] == u'6' && f[2] == u'4') {
                    spec.size = Size::LongLong;
                    f += 3;
                } else if (f[1] == u'3' && f[2] == u'2') {
                    f += 3;
                } else {
                    spec.size = Size::LongLong;
                    ++f;
                }
                break;
            default: break;
        }
        spec.type = *f;
        if (spec.type == u'S' || spec.type == u'C')
            spec.wide = false;
        return *f ? f + 1 : f;
    }

    // Runs one conversion; f points past it (past the ']' of a scan set on return).
    bool Convert(const ScanSpec& spec, const WCHAR*& f) {
        switch (spec.type) {
            case u'd': return ScanInteger(spec, 10, true);
            // Base 0 lets the prefix decide: "0x1f" reads as 31 and "010" as 8.
            case u'i': return ScanInteger(spec, 0, true);
            case u'u': return ScanInteger(spec, 10, false);
            case u'o': return ScanInteger(spec, 8, false);
            case u'x':
            case u'X':
            case u'p': return ScanInteger(spec, 16, false);
            case u'e':
            case u'E':
            case u'f':
            case u'g':
            case u'G': return ScanFloat(spec);
            case u'c':
            case u'C': return ScanChars(spec);
            case u's':
            case u'S': return ScanString(spec, [](WCHAR c) { return !iswspace(c); }, true);
            case u'[': return ScanSet(spec, f);
            // Stores the number of input characters consumed so far. It reads no input and is not
            // counted in the result.
            case u'n':
                if (!spec.suppress)
                    *va_arg(*m_args, int*) = static_cast<int>(m_in - m_start);
                return true;
            default: return false;
        }
    }

    std::size_t Limit(const ScanSpec& spec) const {
        return spec.width > 0 ? static_cast<std::size_t>(spec.width) : SIZE_MAX;
    }

    // Reads a number field with parse(text, &end), which sees at most width characters so it
    // cannot read past the field. False when no character was taken.
    template <class Parse>
    bool ReadNumber(const ScanSpec& spec, Parse parse) {
        SkipSpace();
        // The parsers take no length, so the field is copied to get a terminator at the width
        // limit. "%3d" on "12345" sees "123", and "45" is left for the next conversion.
        std::u16string field(m_in, std::min(Limit(spec), std::char_traits<char16_t>::length(m_in)));
        WCHAR* end = nullptr;
        auto value = parse(field.c_str(), &end);
        std::size_t used = end - field.c_str();
        if (used == 0)
            return false;
        m_in += used;
        m_converted = true;
        // The type of the parsed value selects the StoreNumber overload: unsigned long long for
        // integers, double for floating point.
        if (!spec.suppress) {
            StoreNumber(spec, value);
            ++m_assigned;
        }
        return true;
    }

    // The target type must match what the caller passed, because it decides how many bytes are
    // written. The cast keeps the low bits, so one path serves signed and unsigned values.
    void StoreNumber(const ScanSpec& spec, unsigned long long value) {
        switch (spec.size) {
            case Size::Char: *va_arg(*m_args, char*) = static_cast<char>(value); break;
            case Size::Short: *va_arg(*m_args, short*) = static_cast<short>(value); break;
            case Size::LongLong: *va_arg(*m_args, long long*) = static_cast<long long>(value); break;
            default: *va_arg(*m_args, std::int32_t*) = static_cast<std::int32_t>(value); break;
        }
    }

    void StoreNumber(const ScanSpec& spec, double value) {
        // Without a size prefix the target is a float, the reverse of printf, where %f takes a
        // double.
        if (spec.size == Size::Long || spec.size == Size::LongLong || spec.size == Size::Double)
            *va_arg(*m_args, double*) = value;
        else
            *va_arg(*m_args, float*) = static_cast<float>(value);
    }

    bool ScanInteger(const ScanSpec& spec, int base, bool isSigned) {
        return ReadNumber(spec, [base, isSigned](const WCHAR* text, WCHAR** end) {
            // The cast keeps the bits of a negative value and gives both branches one type, so the
            // same StoreNumber overload takes either.
            return isSigned ? static_cast<unsigned long long>(_wcstoi64(text, end, base))
                            : _wcstoui64(text, end, base);
        });
    }

    bool ScanFloat(const ScanSpec& spec) {
        return ReadNumber(spec, [](const WCHAR* text, WCHAR** end) { return wcstod(text, end); });
    }

    // The caller's buffer must be large enough, as no size is passed. For narrow targets that is
    // counted in bytes after conversion, which can exceed the number of characters on a
    // double-byte code page. %c passes terminate as false and gets no closing zero.
    void Store(const ScanSpec& spec, std::u16string_view text, bool terminate) {
        if (spec.wide) {
            WCHAR* out = va_arg(*m_args, WCHAR*);
            std::copy(text.begin(), text.end(), out);
            if (terminate)
                out[text.size()] = 0;
        } else {
            char* out = va_arg(*m_args, char*);
            std::string bytes = nemar::kernel::WideToAnsi(text);
            std::memcpy(out, bytes.data(), bytes.size());
            if (terminate)
                out[bytes.size()] = 0;
        }
        ++m_assigned;
    }

    // Takes exactly width characters, or one by default, without skipping space. With fewer left
    // it fails and consumes nothing.
    bool ScanChars(const ScanSpec& spec) {
        std::size_t count = spec.width > 0 ? spec.width : 1;
        std::size_t available = std::char_traits<char16_t>::length(m_in);
        if (available < count)
            return false;
        std::u16string_view text(m_in, count);
        m_in += count;
        m_converted = true;
        if (!spec.suppress)
            Store(spec, text, false);
        return true;
    }

    template <class Accept>
    bool ScanString(const ScanSpec& spec, Accept accept, bool skipSpace) {
        if (skipSpace)
            SkipSpace();
        const WCHAR* begin = m_in;
        std::size_t limit = Limit(spec);
        // The width does not count the terminator that Store adds, so "%5s" needs room for six
        // characters.
        while (*m_in && static_cast<std::size_t>(m_in - begin) < limit && accept(*m_in))
            ++m_in;
        // An empty match is a failure and stores nothing: "%[^,]" on ",x" ends the scan.
        if (m_in == begin)
            return false;
        m_converted = true;
        if (!spec.suppress)
            Store(spec, std::u16string_view(begin, m_in - begin), true);
        return true;
    }

    // %[abc], %[^,], %[a-z]: a ']' right after '[' or '^' belongs to the set.
    bool ScanSet(const ScanSpec& spec, const WCHAR*& f) {
        bool negate = *f == u'^';
        if (negate)
            ++f;
        const WCHAR* setBegin = f;
        if (*f == u']')
            ++f;
        while (*f && *f != u']')
            ++f;
        // A set without its closing ']' fails the conversion before any input is read.
        if (*f != u']')
            return false;
        std::u16string_view set(setBegin, f - setBegin);
        ++f;
        auto inSet = [set](WCHAR c) {
            for (std::size_t i = 0; i < set.size(); ++i) {
                // A '-' forms a range only with a character on both sides. In "0-9-" the first
                // three characters are the range, i moves on to the last '-', and that one stands
                // for itself.
                if (i + 2 < set.size() && set[i + 1] == u'-') {  // a range such as a-z
                    if (c >= set[i] && c <= set[i + 2])
                        return true;
                    i += 2;
                } else if (set[i] == c) {
                    return true;
                }
            }
            return false;
        };
        // Comparing with negate inverts the test for "[^...]". Space is not skipped, since it may
        // belong to the set.
        return ScanString(spec, [&](WCHAR c) { return inSet(c) != negate; }, false);
    }

    const WCHAR* m_in;
    // Kept for %n, which reports the distance from here to m_in.
    const WCHAR* m_start;
    va_list* m_args;
    int m_assigned = 0;
    // Also set by suppressed conversions, which m_assigned leaves out. "%*d %d" on "5" therefore
    // returns 0, not EOF.
    bool m_converted = false;
};

}  // namespace

int vswscanf(const WCHAR* input, const WCHAR* format, va_list args) {
    if (!input || !format)
        return EOF;
    va_list copy;
    // The scanner needs a pointer to a va_list, and where va_list is an array type the address of
    // a parameter does not have that type. The copy does, and it leaves the caller's args where
    // they were.
    va_copy(copy, args);
    int result = Scanner(input, &copy).Run(format);
    va_end(copy);
    return result;
}

int swscanf(const WCHAR* input, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vswscanf(input, format, args);
    va_end(args);
    return result;
}
