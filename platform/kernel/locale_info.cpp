// GetLocaleInfoW for the few items the programs ask: the language id as four hex digits, the
// code pages, and the number separators. Names come from a small table of the device's
// languages; separators are the C locale's, as everything the platform formats uses them.
#include <winnls.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <nemar/trace.h>
#include <nemar/utf.h>

#include <cstdio>
#include <string>

NEMAR_TRACE_CHANNEL(kernel);

namespace {

struct LanguageNames {
    WORD primary;
    const char* english;
    const char* abbreviation;  // the ISO 639 letters and the country letter, as "ENU"
};

constexpr LanguageNames kLanguages[] = {
    {LANG_CHINESE, "Chinese", "CHS"}, {LANG_GERMAN, "German", "DEU"},
    {LANG_ENGLISH, "English", "ENU"}, {LANG_HEBREW, "Hebrew", "HEB"},
    {LANG_JAPANESE, "Japanese", "JPN"}, {LANG_KOREAN, "Korean", "KOR"},
    {LANG_RUSSIAN, "Russian", "RUS"}, {LANG_FRENCH, "French", "FRA"},
    {LANG_SPANISH, "Spanish", "ESN"},
};

const LanguageNames* FindLanguage(LANGID language) {
    for (const auto& names : kLanguages)
        if (names.primary == PRIMARYLANGID(language))
            return &names;
    return nullptr;
}

// The language a locale id names; the default locales are the device's language.
LANGID LanguageOf(LCID locale) {
    LANGID language = LANGIDFROMLCID(locale);
    if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT ||
        PRIMARYLANGID(language) == LANG_NEUTRAL)
        return GetUserDefaultLangID();
    return language;
}

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

// The text of an item; false for an item not provided.
bool ItemText(LCID locale, LCTYPE type, std::string* text) {
    LANGID language = LanguageOf(locale);
    const LanguageNames* names = FindLanguage(language);
    switch (type) {
        case LOCALE_ILANGUAGE:
        case LOCALE_IDEFAULTLANGUAGE: *text = Hex4(language); return true;
        case LOCALE_IDEFAULTANSICODEPAGE: *text = std::to_string(GetACP()); return true;
        case LOCALE_IDEFAULTCODEPAGE: *text = std::to_string(GetOEMCP()); return true;
        case LOCALE_SDECIMAL: *text = "."; return true;
        case LOCALE_STHOUSAND: *text = ","; return true;
        case LOCALE_SLIST: *text = ","; return true;
        case LOCALE_SENGLANGUAGE:
        case LOCALE_SLANGUAGE:
        case LOCALE_SNATIVELANGNAME:
            *text = names ? names->english : "English";
            return true;
        case LOCALE_SABBREVLANGNAME: *text = names ? names->abbreviation : "ENU"; return true;
        default: return false;
    }
}

}  // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int cchData) {
    if (cchData < 0 || (cchData > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string text;
    if (!ItemText(locale, type & ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE), &text)) {
        NEMAR_FIXME("locale item 0x%x not provided", static_cast<unsigned>(type));
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::u16string wide = nemar::Utf8ToUtf16(text);
    int needed = static_cast<int>(wide.size()) + 1;
    if (cchData == 0)
        return needed;
    if (cchData < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(wide.begin(), wide.end(), data);
    data[wide.size()] = 0;
    return needed;
}
