// The font the programs fall back to, by the system language: face, height, width and weight
// as NEMAR\CONFIG\FONT\Reset and \Default hold them.
#pragma once

#include <windows.h>

struct FontDefault {
    const WCHAR* face;
    DWORD height;
    DWORD width;
    DWORD weight;
};

// language: GetSystemDefaultLangID's value (primary language in the low 10 bits).
FontDefault FontForLanguage(LANGID language);
