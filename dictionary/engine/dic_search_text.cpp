// Search texts and key texts of headwords and queries, in both text forms.
#include "engine/dic_search_text.h"

#include "engine/dic_char_class.h"
#include "engine/dic_escape.h"
#include "engine/dic_string.h"
#include "engine/dic_text_kinds.h"
#include "engine/dic_text_writer.h"

#include <array>

namespace {

struct Pair {
    char16_t open;
    char16_t close;
};

const Pair kPairs8[] = {{u'(', u')'}, {u'{', u'}'}, {u'[', u']'}, {u'<', u'>'}};
const Pair kPairs16[] = {{u'(', u')'}, {u'{', u'}'}, {u'[', u']'}, {u'<', u'>'}, {0xFF08, 0xFF09}};

template <std::size_t N>
const Pair* OpeningPair(char16_t c, const Pair (&pairs)[N]) {
    for (const Pair& pair : pairs) {
        if (pair.open == c)
            return &pair;
    }
    return nullptr;
}

template <std::size_t N>
bool IsBracket(char16_t c, const Pair (&pairs)[N]) {
    for (const Pair& pair : pairs) {
        if (pair.open == c || pair.close == c)
            return true;
    }
    return false;
}

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// Bytes the 8-bit search text keeps besides the capitals it handles first.
bool KeptInSearchText8(unsigned char c) {
    static constexpr char kSigns[] = "*?-$@'.&/ ";
    if (DicIsLatinLetterByte(c) || (c >= '0' && c <= '9'))
        return true;
    for (const char* sign = kSigns; *sign != '\0'; ++sign) {
        if (static_cast<unsigned char>(*sign) == c)
            return true;
    }
    return false;
}

bool IsSuperscriptDigit(char16_t c) {
    return (c >= 0x2070 && c <= 0x2079) || c == 0x00B9 || c == 0x00B2 || c == 0x00B3;
}

// Skips an 8-bit bracketed part from its opener: to just after the first closer of the pair,
// or to the end of the text.
const char* SkipBracketed8(const char* p, const Pair& pair) {
    for (const char* q = p + 1; *q != '\0'; ++q) {
        if (Byte(*q) == pair.close)
            return q + 1;
    }
    return p + 1 + DicStrLen(p + 1);
}

// Skips a UTF-16 bracketed part from its opener to just after its balancing closer (nesting
// of the same pair counted), or to the end of the text.
const char16_t* SkipBracketed16(const char16_t* p, const Pair& pair) {
    int depth = 0;
    for (const char16_t* q = p; *q != 0; ++q) {
        if (*q == pair.open) {
            ++depth;
        } else if (*q == pair.close && --depth == 0) {
            return q + 1;
        }
    }
    const char16_t* end = p;
    while (*end != 0)
        ++end;
    return end;
}

// The bracket and comma rules shared by both UTF-16 search texts. Returns the text after the
// leading brackets; Step() moves p over a bracketed part or a stray closer and says whether it
// did, and whether the walk ends here.
struct BracketWalk16 {
    const char16_t* start;

    static const char16_t* SkipLeading(const char16_t* p) {
        while (*p != 0 && IsBracket(*p, kPairs16))
            ++p;
        return p;
    }

    bool Ends(const char16_t* p) const { return *p == u',' && p != start; }

    bool Skip(const char16_t*& p) const {
        if (const Pair* pair = OpeningPair(*p, kPairs16)) {
            p = SkipBracketed16(p, *pair);
            return true;
        }
        if (IsBracket(*p, kPairs16)) {
            ++p;
            return true;
        }
        return false;
    }
};

char16_t LowerAscii(char16_t c, bool lower) {
    return (lower && c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
}

// Letters and digits of ASCII and U+00C0-U+02CF: no bracket, separator, escape or dropped
// character of either search text, so the walk copies them at once (lowered when asked). A
// table, not a chain of tests: headwords mix plain units with spaces and hyphens in no order a
// branch could learn.
constexpr std::array<bool, 0x2D0> kPlainUnits16 = [] {
    std::array<bool, 0x2D0> plain{};
    for (char16_t c = 0; c < plain.size(); ++c)
        plain[c] = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c >= 0x00C0;
    return plain;
}();

bool IsPlainUnit16(char16_t c) {
    return c < kPlainUnits16.size() && kPlainUnits16[c];
}

// The walk shared by both UTF-16 search texts: leading brackets go, bracketed parts and stray
// closers go, a ',' after the start ends the text; of the rest, `dropped` tells how many units
// at p go (0: the unit is copied, lowered when asked).
template <typename Dropped>
char16_t* WalkSearchText16(char16_t* out, std::uint32_t capacity, const char16_t* in, int lower,
                           Dropped dropped) {
    DicTextWriter<char16_t> writer(out, capacity);
    if (in == nullptr)
        return writer.Finish();
    const char16_t* p = BracketWalk16::SkipLeading(in);
    const BracketWalk16 walk{p};
    while (*p != 0 && !walk.Ends(p)) {
        if (IsPlainUnit16(*p)) {
            writer.Put(LowerAscii(*p++, lower != 0));
            continue;
        }
        if (walk.Skip(p))
            continue;
        if (const std::uint32_t count = dropped(p)) {
            p += count;
            continue;
        }
        writer.Put(LowerAscii(*p++, lower != 0));
    }
    return writer.Finish();
}

}  // namespace

char* DicSearchText8(char* out, std::uint32_t capacity, const char* in, int expandAmpersand,
                     int dbcs, int lower) {
    DicTextWriter<char> writer(out, capacity);
    if (in == nullptr)
        return writer.Finish();
    const char* p = in;
    while (*p != '\0' && IsBracket(Byte(*p), kPairs8))
        ++p;
    const char* start = p;
    while (*p != '\0') {
        const unsigned char c = Byte(*p);
        if (c == ',' && p != start)
            break;
        if (const Pair* pair = OpeningPair(c, kPairs8)) {
            p = SkipBracketed8(p, *pair);
            continue;
        }
        if (IsBracket(c, kPairs8)) {
            ++p;
            continue;
        }
        if (dbcs && c > 128) {
            if (p[1] == '\0')  // a lead byte cut off by the end of the text
                break;
            writer.PutAll(p, 2);
            p += 2;
            continue;
        }
        if (expandAmpersand && c == '&' && p[1] != '\0') {
            writer.PutAll("and", 3);
            ++p;
            continue;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDD && c != 0xD7)) {
            writer.Put(static_cast<char>(lower ? c + 0x20 : c));
            ++p;
            continue;
        }
        if (DicIsEscapeStart(p)) {
            const DicEscape escape = DicReadEscape(p);
            const bool closed = p[escape.length - 1] == '?' && escape.length > 2;
            p += closed ? escape.length : 1;
            continue;
        }
        if (KeptInSearchText8(c))
            writer.Put(static_cast<char>(c));
        ++p;
    }
    return writer.Finish();
}

char16_t* DicSearchText16(char16_t* out, std::uint32_t capacity, const char16_t* in, int lower) {
    // Superscript digits, U+00B7 and U+2022 go; so does the escape of a superscript digit.
    return WalkSearchText16(out, capacity, in, lower, [](const char16_t* p) -> std::uint32_t {
        if (IsSuperscriptDigit(*p) || *p == 0x00B7 || *p == 0x2022)
            return 1;
        if (DicIsEscapeStart(p)) {
            const DicEscape escape = DicReadEscape(p);
            if (escape.code >= 161 && escape.code <= 170)
                return escape.length;
        }
        return 0;
    });
}

char16_t* DicSearchTextNoLengthMarks16(char16_t* out, std::uint32_t capacity, const char16_t* in,
                                       int lower) {
    // Superscript digits, the degree sign and the length mark go; escapes stay.
    return WalkSearchText16(out, capacity, in, lower, [](const char16_t* p) -> std::uint32_t {
        return (IsSuperscriptDigit(*p) || *p == 0x00B0 || *p == 0x02D0) ? 1 : 0;
    });
}

char* DicKeyText8(char* out, std::uint32_t capacity, const char* in, int expandAmpersand,
                  int dbcs) {
    DicTextWriter<char> writer(out, capacity);
    if (in == nullptr)
        return writer.Finish();
    bool kept = false;
    const char* p = in;
    while (*p != '\0') {
        const unsigned char c = Byte(*p);
        if (kept && (c == ',' || c == '['))
            break;
        if (dbcs && c >= 0x81) {
            if (p[1] == '\0')
                break;
            if (DicClassifyCp949(c, Byte(p[1])) != kDicClassSymbol) {
                writer.PutAll(p, 2);
                kept = true;
            }
            p += 2;
        } else if (expandAmpersand && c == '&' && kept && p[1] != '\0') {
            writer.PutAll("and", 3);
            ++p;
        } else if (DicIsEscapeStart(p)) {
            p += DicReadEscape(p).length;
        } else if (DicIsLatinLetterByte(c) || (c >= '0' && c <= '9') || c == '*' || c == '?') {
            writer.Put(static_cast<char>(c));
            kept = true;
            ++p;
        } else if (c == '(') {
            do {
                writer.Put(*p);
            } while (*p++ != ')' && *p != '\0');
            kept = true;
        } else {
            ++p;
        }
    }
    return writer.Finish();
}

char* DicStripEscapesAndJoiners8(char* out, std::uint32_t capacity, const char* in) {
    DicTextWriter<char> writer(out, capacity);
    for (const char* p = in; p != nullptr && *p != '\0';) {
        if (DicIsEscapeStart(p)) {
            p += DicReadEscape(p).length;
            continue;
        }
        if (*p != '-' && *p != ' ' && *p != '_')
            writer.Put(*p);
        ++p;
    }
    return writer.Finish();
}

char16_t* DicStripPunctuation16(char16_t* out, std::uint32_t capacity, const char16_t* in) {
    static constexpr char16_t kDropped[] = {
        0x00B9, 0x00B2, 0x00B3, u' ',   u'\'',  u'_',   u'-',   0x2013, u'.',
        u'!',   u'/',   0x00B7, 0x02D9, 0x2022, 0x2016, 0x2019, 0x2026,
    };
    DicTextWriter<char16_t> writer(out, capacity);
    for (const char16_t* p = in; p != nullptr && *p != 0 && *p != u',' && *p != u'|'; ++p) {
        bool drop = *p >= 0x2070 && *p <= 0x2079;
        for (char16_t d : kDropped)
            drop = drop || *p == d;
        if (!drop)
            writer.Put(*p);
    }
    return writer.Finish();
}

char16_t* DicStripParenthesesAndStyles16(char16_t* out, std::uint32_t capacity,
                                         const char16_t* in) {
    DicTextWriter<char16_t> writer(out, capacity);
    const char16_t* p = in;
    while (p != nullptr && *p != 0) {
        if (p[0] == u'%' && p[1] == u'S') {
            // The section runs through the character after the next '%' (its closing "%s").
            const char16_t* q = p + 2;
            while (*q != 0 && *q != u'%')
                ++q;
            if (*q == u'%' && q[1] != 0)
                q += 2;
            else if (*q == u'%')
                ++q;
            p = q;
            continue;
        }
        if (*p != u'(' && *p != u')' && *p != u':')
            writer.Put(*p);
        ++p;
    }
    return writer.Finish();
}

char16_t* DicStripParenthesised16(char16_t* out, std::uint32_t capacity, const char16_t* in) {
    DicTextWriter<char16_t> writer(out, capacity);
    bool inside = false;
    for (const char16_t* p = in; p != nullptr && *p != 0; ++p) {
        if (!inside && *p == u'(')
            inside = true;
        else if (inside && *p == u')')
            inside = false;
        else if (!inside)
            writer.Put(*p);
    }
    return writer.Finish();
}
