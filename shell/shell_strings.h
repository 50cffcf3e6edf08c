// The shell's language library: the texts of its system messages, loaded at start for the
// stored language and again on WM_CHANGE_LANGUAGE.
#pragma once

#include "device/language_strings.h"

#include <windows.h>

StringDll& ShellStrings();
// The text of a language string; null when no library is loaded.
const WCHAR* ShellString(int id);

// Loads the library of the DISPLAY "language"/"sublanguage" values (defaults from the system
// language, written back when missing). On failure shows "String Dll does not exist!!" and
// returns false.
bool LoadLanguageLibrary();
