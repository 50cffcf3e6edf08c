// PanelTexts: the language library named by the device's language setting, asked for each of
// the panel's texts while it is loaded.
#include "panel_texts.h"

#include <windows.h>

namespace sonafx_panel {

namespace {

struct Library {
    DWORD language;
    const WCHAR* path;
};
// Reload takes the entry at index 1 for a language not listed here, so that entry must keep its
// place.
constexpr Library kLibraries[] = {
    {7, u"\\Program Files\\NemarApp\\NM_RSCGER.dll"},
    {9, u"\\Program Files\\NemarApp\\NM_RSCENG.dll"},
    {13, u"\\Program Files\\NemarApp\\NM_RSCHEB.dll"},
    {17, u"\\Program Files\\NemarApp\\NM_RSCJAP.dll"},
    {18, u"\\Program Files\\NemarApp\\NM_RSCKOR.dll"},
    {25, u"\\Program Files\\NemarApp\\NM_RSCRUS.dll"},
};

struct Fallback {
    int id;
    const WCHAR* text;
};
// Reload walks this table to decide which ids to ask for, so an id without an entry here would
// stay empty even if the library had its text.
constexpr Fallback kEnglish[] = {
    {kTextTitle, u"Sound Effect"},
    {3101, u"100 Hz"},
    {3102, u"300 Hz"},
    {3103, u"1 kHz"},
    {3104, u"3 kHz"},
    {3105, u"10 kHz"},
    {3106, u"Clarity"},
    {3107, u"Bass"},
    {3108, u"3D"},
    {3109, u"Restore"},
    {3110, u"Reverb"},
    {kTextUserOnly, u"Built-in preset"},
};

// The result stays 9 when the key or value is missing, is not a DWORD or does not fit four bytes.
DWORD DeviceLanguage() {
    HKEY key = nullptr;
    DWORD language = 9;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        DWORD type = 0, value = 0, size = sizeof(value);
        if (RegQueryValueExW(key, u"language", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            type == REG_DWORD)
            language = value;
        RegCloseKey(key);
    }
    return language;
}

}  // namespace

void PanelTexts::Reload() {
    DWORD language = DeviceLanguage();
    const WCHAR* path = kLibraries[1].path;
    for (const Library& library : kLibraries)
        if (library.language == language)
            path = library.path;
    using GetString = const WCHAR* (*)(int);
    // If the library or its GetString cannot be found, get stays null and the English texts are
    // used throughout.
    HMODULE library = LoadLibraryW(path);
    auto get = library ? reinterpret_cast<GetString>(
                             reinterpret_cast<void (*)()>(GetProcAddress(library, "GetString")))
                       : nullptr;
    for (const Fallback& fallback : kEnglish) {
        const WCHAR* found = get ? get(fallback.id) : nullptr;
        // The text is copied into the member string here, before FreeLibrary can unmap the memory
        // the pointer leads to. A null or empty answer falls back for that one id only.
        m_texts[std::size_t(fallback.id - kTextTitle)] = found && *found ? found : fallback.text;
    }
    if (library)
        FreeLibrary(library);
}

// An id outside the range gives a shared empty string, so the returned reference is valid either
// way. A later Reload changes the text behind a reference already handed out.
const std::u16string& PanelTexts::Get(int id) const {
    static const std::u16string kNone;
    return id >= kTextTitle && id <= kTextUserOnly ? m_texts[std::size_t(id - kTextTitle)] : kNone;
}

}  // namespace sonafx_panel
