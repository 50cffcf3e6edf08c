// The device's ANSI code page and language: GetACP, GetOEMCP and the default language ids.
// Both are properties of the device image, kept in the registry under HKLM
// "System\CurrentControlSet\Control\Nls" ("CodePage" "ACP", "Language" "Default"); they are
// read at first use and again when the process is pointed at another device (DeviceGeneration),
// and fall back to 1252 and 0x0409 when the values are absent or malformed.
#include <winnls.h>

#include <nemar/device_env.h>
#include <winerror.h>
#include <winreg.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr UINT kDefaultAnsiCodePage = 1252;
constexpr LANGID kDefaultLanguage = 0x0409;  // English (United States)

struct OemPage {
    UINT ansi;
    UINT oem;
};
// The OEM page that goes with each ANSI page on the device (zip file names use it).
constexpr OemPage kOemPages[] = {
    {1250, 852}, {1251, 866}, {1252, 437}, {1253, 737}, {1254, 857}, {1255, 862},
    {1256, 720}, {1257, 775}, {874, 874},  {932, 932},  {936, 936},  {949, 949}, {950, 950},
};

// A device setting stored as a REG_SZ under HKLM "System\CurrentControlSet\Control\Nls\<key>".
// A missing key or value, another type, or text longer than a setting's few digits: none.
std::optional<std::u16string> ReadNlsString(const char16_t* key, const char16_t* value) {
    std::u16string path = std::u16string(u"System\\CurrentControlSet\\Control\\Nls\\") + key;
    HKEY nls = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &nls) != ERROR_SUCCESS)
        return std::nullopt;
    WCHAR text[16] = {};
    DWORD type = 0;
    DWORD size = sizeof text - sizeof(WCHAR);  // leaves room for a terminator
    LONG result = RegQueryValueExW(nls, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(nls);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    std::u16string setting(text, size / sizeof(WCHAR));
    while (!setting.empty() && setting.back() == u'\0')
        setting.pop_back();
    return setting;
}

// Parses digits of the radix; nullopt when empty, malformed or above maximum.
std::optional<unsigned> ParseNumber(const std::u16string& text, unsigned radix, unsigned maximum) {
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    unsigned value = 0;
    for (char16_t c : text) {
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (radix == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (radix == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * radix + digit;
    }
    if (value == 0 || value > maximum)
        return std::nullopt;
    return value;
}

struct NlsSettings {
    UINT ansiCodePage = kDefaultAnsiCodePage;
    LANGID language = kDefaultLanguage;
};

NlsSettings ReadSettings() {
    NlsSettings settings;
    if (auto acp = ReadNlsString(u"CodePage", u"ACP"))
        if (auto value = ParseNumber(*acp, 10, 65535); value && IsValidCodePage(*value))
            settings.ansiCodePage = *value;
    if (auto language = ReadNlsString(u"Language", u"Default"))
        if (auto value = ParseNumber(*language, 16, 0xFFFF))
            settings.language = static_cast<LANGID>(*value);
    return settings;
}

// The settings of the current device, re-read when the process is pointed at another one.
NlsSettings CurrentSettings() {
    static std::mutex mutex;
    static std::uint64_t generation = 0;
    static NlsSettings settings;
    std::lock_guard lock(mutex);
    std::uint64_t now = nemar::DeviceGeneration();
    if (now != generation) {
        settings = ReadSettings();
        generation = now;
    }
    return settings;
}

}  // namespace

UINT GetACP() {
    return CurrentSettings().ansiCodePage;
}

UINT GetOEMCP() {
    UINT ansi = GetACP();
    for (const OemPage& page : kOemPages)
        if (page.ansi == ansi)
            return page.oem;
    return 437;
}

LANGID GetSystemDefaultLangID() {
    return CurrentSettings().language;
}

LANGID GetUserDefaultLangID() {
    return GetSystemDefaultLangID();
}

LCID GetSystemDefaultLCID() {
    return MAKELCID(GetSystemDefaultLangID(), SORT_DEFAULT);
}

LCID GetUserDefaultLCID() {
    return GetSystemDefaultLCID();
}

LANGID GetSystemDefaultUILanguage() {
    return GetSystemDefaultLangID();
}

LANGID GetUserDefaultUILanguage() {
    return GetSystemDefaultLangID();
}
