// The font the programs fall back to, by the system language: face, height, width and weight
// as NEMAR\CONFIG\FONT\Reset and \Default hold them, and their writing at boot.
#pragma once

#include <windows.h>

namespace hubcore {

struct FontDefault {
    const WCHAR* face;
    DWORD height;
    DWORD width;
    DWORD weight;
};

// language: GetSystemDefaultLangID's value (primary language in the low 10 bits).
FontDefault FontForLanguage(LANGID language);

// Writes the system language's font to FONT\Reset always, and to FONT\Default where a value is
// missing (the user's own choice stays).
void ApplyFontDefaults();

}  // namespace hubcore
