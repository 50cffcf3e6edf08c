// foldernav's four language texts, kept as heap copies between loads of the library.
#include "browser_strings.h"

#include "device/language_strings.h"
#include "uikit/ui_registry.h"

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <string>

namespace foldernav {
namespace {

// Reads the display language from the registry, has StringDll load the matching library and keeps
// heap copies of its texts. g_copies[i] belongs to kIds[i], so both keep the same order. A pointer
// from BrowserString can go stale at the next LoadBrowserStrings or FreeBrowserStrings.
constexpr int kIds[] = {kStringUnused, kStringStartFailed, kStringFolderFailed, kStringNoTopFolder};
WCHAR* g_copies[std::size(kIds)] = {};

WCHAR* CopyOf(const WCHAR* text) {
    size_t length = std::char_traits<WCHAR>::length(text);
    // Leaves room for the terminator: 5 characters take 6 units.
    auto* copy = static_cast<WCHAR*>(std::malloc((length + 1) * sizeof(WCHAR)));
    if (copy)
        std::char_traits<WCHAR>::copy(copy, text, length + 1);
    return copy;
}

}  // namespace

bool LoadBrowserStrings() {
    constexpr WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\Display";
    DWORD language = RegReadDword(HKEY_LOCAL_MACHINE, kDisplayKey, u"language", 0);
    DWORD sublanguage = RegReadDword(HKEY_LOCAL_MACHINE, kDisplayKey, u"sublanguage", 0);
    StringDll strings;
    if (!strings.Load(static_cast<WORD>(language), static_cast<WORD>(sublanguage)))
        return false;
    for (size_t i = 0; i < std::size(kIds); ++i) {
        const WCHAR* text = strings.GetString(kIds[i]);
        if (!text || !text[0])
            continue;
        // The old copy is freed only once the new one exists, so a failed allocation keeps the old
        // text.
        if (WCHAR* copy = CopyOf(text)) {
            std::free(g_copies[i]);
            g_copies[i] = copy;
        }
    }
    strings.Unload();
    return true;
}

const WCHAR* BrowserString(int id) {
    for (size_t i = 0; i < std::size(kIds); ++i)
        if (kIds[i] == id)
            return g_copies[i];
    return nullptr;
}

void FreeBrowserStrings() {
    for (WCHAR*& copy : g_copies) {
        std::free(copy);
        copy = nullptr;
    }
}

}  // namespace foldernav
