// foldernav's texts from the language library: ids 240, 339 (the start failed), 271 (a folder
// could not be made) and 272 (no folder at the top level), copied to the heap so that the
// library need not stay loaded.
#pragma once

#include <windows.h>

namespace foldernav {

inline constexpr int kStringUnused = 240;  // loaded, never shown
inline constexpr int kStringStartFailed = 339;
inline constexpr int kStringFolderFailed = 271;
inline constexpr int kStringNoTopFolder = 272;

// Loads the library of the DISPLAY language settings, copies the four texts (a missing or
// empty one keeps the copy there was) and unloads it. False when no library loads.
bool LoadBrowserStrings();
// The copy of an id, or null.
const WCHAR* BrowserString(int id);
void FreeBrowserStrings();

}  // namespace foldernav
