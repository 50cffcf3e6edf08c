// String and path helpers of the skin kit: the script reader uses them, and the video player
// uses them for file names, caption parsing and caption layout. They work on counted UTF-16
// strings (which may hold NULs) and keep no state.
#pragma once

#include <windows.h>

#include <string>

namespace skin {

// The character at index; index == length gives the terminating NUL, and an index beyond
// that a static empty string, so callers can read one character ahead without checks.
const WCHAR* SafeCharAt(const std::u16string& text, size_t index);

// True when the nearest character before position that is not a blank (U+0020) is "<".
bool IsAfterOpenBracket(std::u16string_view text, size_t position);

// Index of the first occurrence of lowerPattern at or after start, comparing the text with
// only "A".."Z" folded to lower case; -1 when none or when start is not inside the text.
// In tag mode an occurrence counts only where IsAfterOpenBracket holds, so a tag name matches
// after "<" (blanks allowed between) but not inside a longer word.
int FindTagNoCase(std::u16string_view text, std::u16string_view lowerPattern, size_t start,
                  bool tagMode);

// Device paths use "\" between folders.
std::u16string GetFileNameFromPath(std::u16string_view path);  // after the last "\"
std::u16string RemoveExtension(std::u16string_view name);      // before the last "."
std::u16string GetFolderFromPath(std::u16string_view path);    // through the last "\", or "\"

// false when path has no "\" (outputs untouched); else folder = through the last "\" and
// name = the rest.
bool SplitPath(std::u16string_view path, std::u16string& folder, std::u16string& name);

}  // namespace skin
