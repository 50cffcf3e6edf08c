// The device's language and ANSI code page with nothing configured, and GetLocaleInfoW.
#include <winnls.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the language and code page defaults, then the text, lengths and errors that
// GetLocaleInfoW gives for a locale and an item. Neither test sets up a device root or a registry
// value first, so the expected numbers are those of an unconfigured device.
TEST(Locale, DefaultsAreEnglishAnd1252) {
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_ENGLISH);
    EXPECT_EQ(SUBLANGID(GetUserDefaultLangID()), SUBLANG_ENGLISH_US);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
    // The sublanguage sits above the low ten bits: Korean is 0x12 with sublanguage 1, giving
    // 0x0400 + 0x12 = 0x0412, and simplified Chinese is 0x04 with 2, giving 0x0804.
    EXPECT_EQ(MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), 0x0412);
    EXPECT_EQ(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), 0x0804);
}

TEST(Locale, GetLocaleInfoItems) {
    struct Case {
        LCID locale;
        LCTYPE type;
        const char16_t* expected;
    };
    // Language items come back as four lower-case hex digits with leading zeros, as in "040c".
    const Case kCases[] = {
        {LOCALE_USER_DEFAULT, LOCALE_IDEFAULTLANGUAGE, u"0409"},
        {MAKELCID(0x0412, SORT_DEFAULT), LOCALE_IDEFAULTLANGUAGE, u"0412"},
        {MAKELCID(0x040c, SORT_DEFAULT), LOCALE_ILANGUAGE, u"040c"},
        {LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
        {LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, u"."},
        {MAKELCID(0x0412, SORT_DEFAULT), LOCALE_SENGLANGUAGE, u"Korean"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.locale << " " << c.type);
        WCHAR buffer[32];
        int n = GetLocaleInfoW(c.locale, c.type, buffer, 32);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        // The returned count includes the terminator, so "0409" gives 5.
        EXPECT_EQ(n, static_cast<int>(std::char_traits<char16_t>::length(c.expected)) + 1);
    }
    // A size of 0 asks only for the length needed, and no buffer is required.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTLANGUAGE, nullptr, 0), 5);
    // Four characters hold "0409" but not its terminator, so the call fails instead of cutting the
    // text.
    WCHAR small[4];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTLANGUAGE, small, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, small, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

}  // namespace
