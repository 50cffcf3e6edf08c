// The engine's UTF-16 string routines and the text-form dispatchers.
#include "engine/dic_wide_string.h"

#include "engine/dic_string.h"

namespace {

// A zero unit ends the set and so is never a member; an empty set matches nothing.
bool IsOneOf(char16_t c, const char16_t* set) {
    for (const char16_t* d = set; *d != 0; ++d) {
        if (*d == c)
            return true;
    }
    return false;
}

// Simple lower case of U+0100 to U+017E (Latin Extended-A): capitals stand at even codes
// before U+0138 and from U+014A, at odd codes from U+0139 to U+0148 and from U+0179.
char16_t LowerExtendedA(char16_t c) {
    // The lower case of U+0178 lies in Latin-1, outside the "capital plus one" pairs, so the
    // pairing below could not produce it.
    if (c == 0x0178)
        return 0x00FF;
    // As an even code below U+0138 it would otherwise become U+0131, a different letter.
    if (c == 0x0130)  // keeps its dot: the engine leaves it unchanged
        return c;
    // U+0138 and U+0149 fall in neither range: they are small letters that would break the
    // pairing.
    const bool evenCapitals = (c < 0x0138) || (c >= 0x014A && c < 0x0178);
    const bool oddCapitals = (c >= 0x0139 && c < 0x0149) || (c >= 0x0179 && c <= 0x017E);
    // U+0141 is odd in an odd-capital range and gives U+0142; U+0142 fails the parity test and
    // stays.
    if ((evenCapitals && (c % 2) == 0) || (oddCapitals && (c % 2) == 1))
        return static_cast<char16_t>(c + 1);
    return c;
}

}  // namespace

std::uint32_t DicWcsLen(const char16_t* s) {
    if (s == nullptr)
        return 0;
    std::uint32_t length = 0;
    while (s[length] != 0)
        ++length;
    return length;
}

char16_t* DicWcsCopy(char16_t* dst, const char16_t* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    // Walks a second pointer so that dst can be returned. The copy runs forwards, so overlapping
    // text is kept only when dst lies below src.
    char16_t* out = dst;
    while ((*out++ = *src++) != 0) {
    }
    return dst;
}

// When n is below 1 dst is not even terminated, so the null result must not be taken for an empty
// copy.
char16_t* DicWcsCopyN(char16_t* dst, const char16_t* src, int n) {
    if (dst == nullptr || src == nullptr || n < 1)
        return nullptr;
    int i = 0;
    for (; i < n && src[i] != 0; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

void* DicWcsCopyBytes(void* dst, const void* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    auto* out = static_cast<unsigned char*>(dst);
    const auto* in = static_cast<const unsigned char*>(src);
    // Works on bytes because a 16-bit load needs an even address. The pairs matter: in 41 00 00 01
    // the two middle zeros belong to different units and do not end the text.
    for (std::uint32_t i = 0;; i += 2) {
        out[i] = in[i];
        out[i + 1] = in[i + 1];
        if (in[i] == 0 && in[i + 1] == 0)
            break;
    }
    return dst;
}

char16_t* DicWcsSwapBytes(char16_t* s) {
    if (s == nullptr)
        return nullptr;
    // A nonzero unit stays nonzero when swapped, so the length is kept and a second call restores
    // the text: 0x4100 becomes 0x0041 and back.
    for (char16_t* p = s; *p != 0; ++p)
        *p = static_cast<char16_t>((*p >> 8) | (*p << 8));
    return s;
}

char16_t* DicWcsCat(char16_t* dst, const char16_t* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    // src must not be dst's own text: its terminator is overwritten first, and the copy would
    // never meet an end.
    DicWcsCopy(dst + DicWcsLen(dst), src);
    return dst;
}

char16_t* DicWcsCatN(char16_t* dst, const char16_t* src, int n) {
    if (dst == nullptr || src == nullptr || n < 1)
        return nullptr;
    // n limits the appended part, not the total: "ab" with n = 3 may need 2 + 3 + 1 = 6 units.
    DicWcsCopyN(dst + DicWcsLen(dst), src, n);
    return dst;
}

int DicWcsCmp(const char16_t* a, const char16_t* b) {
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (;; ++a, ++b) {
        // The terminator is below every other unit, so this also settles the case of one text
        // being a prefix of the other. Surrogates compare as plain units, not as code points.
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

int DicWcsCmpN(const char16_t* a, const char16_t* b, int n) {
    // Tested before the null rule, so a zero-length comparison is equal even when one side is
    // null.
    if (n < 1)
        return 0;
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

const char16_t* DicWcsChr(const char16_t* s, int c) {
    if (s == nullptr)
        return nullptr;
    const char16_t wanted = static_cast<char16_t>(c);
    for (;; ++s) {
        // Absence is reported by a pointer to the zero unit, so callers test the unit found, not
        // the pointer.
        if (*s == wanted || *s == 0)
            return s;
    }
}

const char16_t* DicWcsChrN(const char16_t* s, int c, int n) {
    if (s == nullptr || n < 1)
        return nullptr;
    const char16_t wanted = static_cast<char16_t>(c);
    for (int i = 0; i < n; ++i) {
        // The match is tested before the end, so searching for 0 finds a terminator within the
        // limit.
        if (s[i] == wanted)
            return s + i;
        if (s[i] == 0)
            return nullptr;
    }
    return nullptr;
}

char16_t* DicWcsCutAt(char16_t* s, const char16_t* delimiters, std::uint32_t* position) {
    if (s == nullptr || delimiters == nullptr)
        return s;
    for (std::uint32_t i = 0; s[i] != 0; ++i) {
        if (IsOneOf(s[i], delimiters)) {
            s[i] = 0;
            // The sum is the byte offset just past the delimiter: cutting "ab,cd" at the comma
            // adds (2 + 1) x 2 = 6, where "cd" starts. Without a delimiter *position keeps its
            // value.
            if (position != nullptr)
                *position += (i + 1) * 2;
            break;
        }
    }
    return s;
}

char* DicWcsToStr(char* dst, const char16_t* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    std::uint32_t i = 0;
    for (; src[i] != 0; ++i)
        dst[i] = static_cast<char>(src[i] & 0xFF);
    dst[i] = '\0';
    return dst;
}

char16_t* DicStrToWcs(char16_t* dst, const char* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    std::uint32_t i = 0;
    // The unsigned cast stops sign extension where char is signed: 0xE9 would otherwise become
    // U+FFE9.
    for (; src[i] != '\0'; ++i)
        dst[i] = static_cast<unsigned char>(src[i]);
    dst[i] = 0;
    return dst;
}

char16_t* DicStrToWcsN(char16_t* dst, const char* src, int n) {
    if (dst == nullptr || src == nullptr || n < 1)
        return nullptr;
    int i = 0;
    for (; i < n && src[i] != '\0'; ++i)
        dst[i] = static_cast<unsigned char>(src[i]);
    dst[i] = 0;
    return dst;
}

std::int32_t DicWcsToInt(const char16_t* s) {
    const std::uint32_t length = DicWcsLen(s);
    // Unsigned arithmetic: long digit strings wrap as on the device instead of overflowing.
    std::uint32_t sum = 0;
    std::uint32_t power = 1;
    // "-12" adds 2 x 1, then 1 x 10, and meets the '-' at i = 1, giving -12.
    for (std::uint32_t i = length; i > 0; --i) {
        const char16_t c = s[i - 1];
        if (i == 1 && c == u'-')
            return static_cast<std::int32_t>(0u - sum);
        sum += static_cast<std::uint32_t>(c - 0x30) * power;
        power *= 10;
    }
    return static_cast<std::int32_t>(sum);
}

char16_t* DicWcsLowerAscii(char16_t* s) {
    if (s == nullptr)
        return nullptr;
    for (char16_t* p = s; *p != 0; ++p) {
        if (*p >= u'A' && *p <= u'Z')
            *p = static_cast<char16_t>(*p + 0x20);
    }
    return s;
}

char16_t* DicWcsLowerLatin(char16_t* s) {
    if (s == nullptr)
        return nullptr;
    for (char16_t* p = s; *p != 0; ++p) {
        const char16_t c = *p;
        // U+00D7 is the multiplication sign; adding 0x20 would turn it into the division sign.
        if ((c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDD && c != 0xD7))
            *p = static_cast<char16_t>(c + 0x20);
        else if (c >= 0x0100 && c <= 0x017E)
            *p = LowerExtendedA(c);
    }
    return s;
}

const void* DicTextChr(const void* text, int c, int wide, int dbcs) {
    if (wide)
        return DicWcsChr(static_cast<const char16_t*>(text), c);
    if (dbcs)
        return DicStrChrDbcs(static_cast<const char*>(text), c);
    return DicStrChr(static_cast<const char*>(text), c);
}

// n counts 16-bit units for wide text, so the range covers 2n bytes there.
const void* DicTextChrN(const void* text, int c, int n, int wide, int dbcs) {
    if (wide)
        return DicWcsChrN(static_cast<const char16_t*>(text), c, n);
    if (dbcs)
        return DicStrChrNDbcs(static_cast<const char*>(text), c, n);
    return DicStrChrN(static_cast<const char*>(text), c, n);
}
