// The engine's memory and byte-string routines.
#include "engine/dic_string.h"

namespace {

// Plain char may be signed, so a byte such as 0xE9 could be negative; it is made unsigned before
// it is ordered or compared with 0x81.
unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// The loop ends at the set's own NUL, so a NUL in c gives false and DicStrToken has to test for
// the end of the text itself.
bool IsDelimiter(char c, const char* delimiters) {
    for (const char* d = delimiters; *d != '\0'; ++d) {
        if (*d == c)
            return true;
    }
    return false;
}

// Shared scan of the four searching routines. limit < 0 means no limit. With a limit, a miss
// gives null; without one, the address of the terminator.
const char* Scan(const char* s, int c, int limit, bool dbcs) {
    if (s == nullptr)
        return nullptr;
    const unsigned char wanted = static_cast<unsigned char>(c);
    // The step depends on the searched value, not on the text. With step 2 only even offsets are
    // compared: looking for 0xA8 in the bytes B0 A8 skips the trail byte at offset 1 and reports a
    // miss.
    const int step = (dbcs && wanted >= 0x81) ? 2 : 1;
    int index = 0;
    while (limit < 0 || index < limit) {
        // Comparing before the terminator test lets a search for 0 return the terminator's
        // address, even under a limit.
        if (Byte(s[index]) == wanted)
            return s + index;
        if (s[index] == '\0')
            return limit < 0 ? s + index : nullptr;
        // The device stepped two bytes blindly and could step over the terminator of a text
        // of odd length; the byte in between is checked for it.
        if (step == 2 && s[index + 1] == '\0')
            return limit < 0 ? s + index + 1 : nullptr;
        index += step;
    }
    return nullptr;
}

}  // namespace

void* DicMemSet(void* dst, int value, std::uint32_t count) {
    if (dst == nullptr || count == 0)
        return nullptr;
    auto* out = static_cast<unsigned char*>(dst);
    for (std::uint32_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(value);
    return dst;
}

void* DicMemCopy(void* dst, const void* src, int count) {
    if (dst == nullptr || src == nullptr || count < 1)
        return nullptr;
    auto* out = static_cast<unsigned char*>(dst);
    const auto* in = static_cast<const unsigned char*>(src);
    for (int i = 0; i < count; ++i)
        out[i] = in[i];
    return dst;
}

std::uint32_t DicStrLen(const char* s) {
    if (s == nullptr)
        return 0;
    std::uint32_t length = 0;
    while (s[length] != '\0')
        ++length;
    return length;
}

std::uint32_t DicStrCharCount(const char* s, int dbcs) {
    if (s == nullptr)
        return 0;
    std::uint32_t count = 0;
    while (*s != '\0') {
        // The test of s[1] keeps a lead byte right before the NUL from carrying s past the end;
        // that lone byte still counts as one character. Under dbcs the bytes B0 A8 61 count as 2,
        // otherwise as 3.
        if (dbcs && Byte(*s) >= 0x81 && s[1] != '\0')
            ++s;
        ++s;
        ++count;
    }
    return count;
}

char* DicStrCopy(char* dst, const char* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    char* out = dst;
    while ((*out++ = *src++) != '\0') {
    }
    return dst;
}

char* DicStrCopyN(char* dst, const char* src, int n) {
    if (dst == nullptr || src == nullptr || n < 1)
        return nullptr;
    int i = 0;
    // i stops at n or at the NUL of src, whichever comes first, and is where the terminator goes:
    // "abcdef" with n 3 writes "abc" and a NUL, four bytes. The rest of dst is not padded.
    for (; i < n && src[i] != '\0'; ++i)
        dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

char* DicStrCat(char* dst, const char* src) {
    if (dst == nullptr || src == nullptr)
        return nullptr;
    // The end of dst is found by scanning it, so dst must already hold terminated text.
    DicStrCopy(dst + DicStrLen(dst), src);
    return dst;
}

char* DicStrCatN(char* dst, const char* src, int n) {
    if (dst == nullptr || src == nullptr || n < 1)
        return nullptr;
    DicStrCopyN(dst + DicStrLen(dst), src, n);
    return dst;
}

int DicStrCmp(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (;; ++a, ++b) {
        // A shorter text sorts first because its NUL is the lowest byte: "ab" against "abc"
        // compares 0 with 'c' and gives -1.
        if (Byte(*a) != Byte(*b))
            return Byte(*a) < Byte(*b) ? -1 : 1;
        if (*a == '\0')
            return 0;
    }
}

int DicStrCmpN(const char* a, const char* b, int n) {
    if (n < 1)
        return 0;
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (int i = 0; i < n; ++i) {
        if (Byte(a[i]) != Byte(b[i]))
            return Byte(a[i]) < Byte(b[i]) ? -1 : 1;
        if (a[i] == '\0')
            return 0;
    }
    return 0;
}

const char* DicStrChr(const char* s, int c) {
    return Scan(s, c, -1, false);
}

const char* DicStrChrDbcs(const char* s, int c) {
    return Scan(s, c, -1, true);
}

const char* DicStrChrN(const char* s, int c, int n) {
    return n < 1 ? nullptr : Scan(s, c, n, false);
}

const char* DicStrChrNDbcs(const char* s, int c, int n) {
    return n < 1 ? nullptr : Scan(s, c, n, true);
}

char* DicStrToken(char* s, const char* delimiters, std::uint32_t* position) {
    if (s == nullptr || *s == '\0' || delimiters == nullptr)
        return nullptr;
    std::uint32_t consumed = 0;
    while (s[consumed] != '\0' && IsDelimiter(s[consumed], delimiters))
        ++consumed;
    // Nothing but delimiters was left, so the text and *position stay as they were.
    if (s[consumed] == '\0')
        return nullptr;
    char* token = s + consumed;
    while (s[consumed] != '\0' && !IsDelimiter(s[consumed], delimiters))
        ++consumed;
    // The ending byte counts as consumed even when it is the text's own terminator.
    s[consumed] = '\0';
    ++consumed;
    // The count is added, not stored, so one position can run on over several calls. For ", ab,c"
    // with comma and space as delimiters, two are skipped, the token takes two and the ending
    // comma one, which adds 5.
    if (position != nullptr)
        *position += consumed;
    return token;
}

char* DicStrLowerAscii(char* s, int dbcs) {
    if (s == nullptr)
        return nullptr;
    for (char* p = s; *p != '\0'; ++p) {
        if (dbcs && Byte(*p) >= 0x81) {
            if (p[1] == '\0')
                break;
            ++p;
        } else if (*p >= 'A' && *p <= 'Z') {
            *p = static_cast<char>(*p + 0x20);
        }
    }
    return s;
}

char* DicStrLowerLatin1(char* s) {
    if (s == nullptr)
        return nullptr;
    for (char* p = s; *p != '\0'; ++p) {
        const unsigned char b = Byte(*p);
        // In Latin-1 the capitals lie 0x20 below their small letters, so 0xC9 becomes 0xE9. 0xD7
        // is the multiplication sign inside that range and would turn into the division sign 0xF7.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDD && b != 0xD7))
            *p = static_cast<char>(b + 0x20);
    }
    return s;
}
