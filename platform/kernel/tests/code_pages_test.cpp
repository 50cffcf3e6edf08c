// MultiByteToWideChar and WideCharToMultiByte: one table of conversions both ways, then the
// buffer protocol (terminator counting, size query, short buffer) and invalid input.
#include <stringapiset.h>
#include <winnls.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks conversion between code page bytes and UTF-16 in both directions, the buffer and error
// rules, and the queries about lead bytes and page properties. The two helpers make the usual pair
// of calls, first for the size and then for the data, and the table-driven tests compare the whole
// strings they return. Failures are checked by calling the API directly, because the helpers turn
// a failed conversion into an empty string.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
    int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                nullptr, 0);
    std::u16string text(n, u'\0');
    // A size of 0 leaves the string empty and skips the second call.
    if (n > 0)
        MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                            text.data(), n);
    return text;
}

// usedDefault goes to both calls, so it ends with the result of the last one made. It has to stay
// null for UTF-8, which refuses it with ERROR_INVALID_PARAMETER.
std::string ToBytes(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr) {
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                0, nullptr, usedDefault);
    std::string bytes(n, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                            n, nullptr, usedDefault);
    return bytes;
}

TEST(CodePages, RoundTripsInEachPage) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string text;
    };
    // A row must hold in both directions, so its bytes have to be the ones the page itself
    // produces for that text. The split literal "A\xB0\xA1" "B" is needed because a hex escape
    // takes in every hex digit after it, and B is one. In the second 1252 row each byte maps to
    // the code point of the same value instead of failing.
    const Case kCases[] = {
        {CP_UTF8, "caf\xC3\xA9 \xED\x95\x9C", u"caf\u00e9 \ud55c"},
        {CP_UTF8, "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
        {1252, "caf\xE9 \x80", u"caf\u00e9 \u20ac"},
        {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008d\u008f\u0090\u009d"},
        {CP_ACP, "\xE9", u"\u00e9"},
        {1251, "\xCF\xF0\xE8", u"\u041f\u0440\u0438"},
        {1255, "\xF9\xEC", u"\u05e9\u05dc"},
        {949, "\xC7\xD1\xB1\xDB", u"\ud55c\uae00"},
        {949, "A\xB0\xA1" "B", u"A\uac00B"},
        {932, "\x82\xA0\x83\x41", u"\u3042\u30a2"},
        {932, "\xB1", u"\uff71"},  // half-width katakana is one byte
        {936, "\xD6\xD0", u"\u4e2d"},
        {950, "\xA4\xA4", u"\u4e2d"},
        {CP_OEMCP, "\x82", u"\u00e9"},  // 437 goes with 1252
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << " bytes " << c.bytes);
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.text);
        EXPECT_EQ(ToBytes(c.codePage, c.text), c.bytes);
    }
}

TEST(CodePages, InvalidBytesBecomeTheDefaultOrFail) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string lenient;
    };
    // The replacement depends on the page: U+FFFD for UTF-8, '?' for 949. The number of
    // replacements matters too: the cut sequence C3 gives one, while the encoded surrogate ED A0
    // 80 gives one for each of its three bytes.
    const Case kCases[] = {
        {CP_UTF8, "a\xFF" "b", u"a\ufffdb"},
        {CP_UTF8, "\xC3", u"\ufffd"},                  // cut sequence
        {CP_UTF8, "\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},  // an encoded surrogate
        {949, "\xC7", u"?"},                           // a lead byte without its trail
        {949, "\xC7\x20", u"? "},                      // the bad trail is read again
        {949, "\xA2\xE8", u"?"},                      // an unassigned pair the converter eats
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage);
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.lenient);
        // Cleared first, so the error code checked below must come from the strict call and not
        // from an earlier row.
        SetLastError(0);
        WCHAR out[16];
        EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), out, 16),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    }
}

TEST(CodePages, MissingCharactersUseTheDefaultChar) {
    BOOL used = FALSE;
    // The Hangul syllable has no place in 1252, so it turns into '?' and sets the flag.
    EXPECT_EQ(ToBytes(1252, u"a\ud55cb", &used), "a?b");
    EXPECT_TRUE(used);
    // The flag is still TRUE from the call above, so this also proves that a lossless conversion
    // writes FALSE.
    EXPECT_EQ(ToBytes(1252, u"ab", &used), "ab");
    EXPECT_FALSE(used);

    char out[8] = {};
    // The caller's default character takes the place of '?', and the result counts the one byte
    // written.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"\u4e2d", 1, out, 8, "*", &used), 1);
    EXPECT_EQ(out[0], '*');

    // An unpaired surrogate is U+FFFD in UTF-8, or an error when asked to be strict.
    EXPECT_EQ(ToBytes(CP_UTF8, u"a\xd800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xd800", 1, out, 8, nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // UTF-8 takes no default character.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePages, BufferProtocol) {
    // -1 converts the terminator too and counts it.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    // Two bytes for the syllable and one for the terminator.
    EXPECT_EQ(WideCharToMultiByte(949, 0, u"\ud55c", -1, nullptr, 0, nullptr, nullptr), 3);

    // A short buffer fails with ERROR_INSUFFICIENT_BUFFER.
    SetLastError(0);
    // Six characters are needed and three fit; the result is 0, not the number that fitted.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcdef", 6, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char narrow[2];
    // One character still needs two bytes in 949, so a one-byte buffer is too short.
    EXPECT_EQ(WideCharToMultiByte(949, 0, u"\ud55c", 1, narrow, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    struct Bad {
        UINT codePage;
        DWORD flags;
        const char* bytes;
        int count;
        DWORD error;
    };
    // Each row breaks one rule: a zero count, null input, a negative count other than -1, a flag
    // UTF-8 refuses, a flag 1252 refuses, and an unknown page. Bad flags have their own error
    // code; the other rows share ERROR_INVALID_PARAMETER.
    const Bad kBad[] = {
        {CP_UTF8, 0, "a", 0, ERROR_INVALID_PARAMETER},
        {CP_UTF8, 0, nullptr, 1, ERROR_INVALID_PARAMETER},
        {CP_UTF8, 0, "a", -2, ERROR_INVALID_PARAMETER},
        {CP_UTF8, MB_PRECOMPOSED, "a", 1, ERROR_INVALID_FLAGS},
        {1252, 0x8000, "a", 1, ERROR_INVALID_FLAGS},
        {12345, 0, "a", 1, ERROR_INVALID_PARAMETER},
    };
    for (const Bad& b : kBad) {
        SCOPED_TRACE(testing::Message() << b.codePage << " flags " << b.flags << " count " << b.count);
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(b.codePage, b.flags, b.bytes, b.count, wide, 8), 0);
        EXPECT_EQ(GetLastError(), b.error);
    }
}

TEST(CodePages, LeadBytesAndPageInfo) {
    struct Case {
        UINT codePage;
        BYTE byte;
        bool lead;
    };
    // The rows sit at the edges of the lead ranges. Page 932 has two ranges, and 0xA0 and 0xB1
    // fall in the gap between them. 0xC3 starts a two-byte sequence in UTF-8 but is still no lead
    // byte here, because only double-byte pages have them.
    const Case kCases[] = {
        {932, 0x81, true},  {932, 0x9F, true},  {932, 0xA0, false}, {932, 0xB1, false},
        {932, 0xE0, true},  {932, 0xFC, true},  {932, 0xFD, false}, {949, 0x80, false},
        {949, 0x81, true},  {949, 0xFE, true},  {936, 0xFF, false}, {950, 0xA4, true},
        {1252, 0x81, false}, {CP_UTF8, 0xC3, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " byte " << int(c.byte));
        // Compared with FALSE because a BOOL may be any nonzero value, while the table holds a
        // bool.
        EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte) != FALSE, c.lead);
    }
    EXPECT_FALSE(IsDBCSLeadByte(0x81));  // the device's page is 1252 by default

    CPINFO info;
    ASSERT_TRUE(GetCPInfo(949, &info));
    EXPECT_EQ(info.MaxCharSize, 2u);
    // LeadByte holds pairs of first and last lead byte, both inclusive, and a zero ends the list.
    // Page 949 has the single pair 0x81 to 0xFE.
    EXPECT_EQ(info.LeadByte[0], 0x81);
    EXPECT_EQ(info.LeadByte[1], 0xFE);
    EXPECT_EQ(info.LeadByte[2], 0);
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, 1u);
    EXPECT_FALSE(GetCPInfo(12345, &info));
    EXPECT_TRUE(IsValidCodePage(949));
    EXPECT_FALSE(IsValidCodePage(12345));
}

}  // namespace
