// The pieces of REGEDIT4 text shared by the import, the export and devicectl's access calls:
// key paths with their root ("HKLM\..." or "HKEY_LOCAL_MACHINE\..."), quoted strings, hex
// byte lists, and the data part of a value line for any type.
#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <string_view>

namespace nemar::registry {

// Splits "ROOT\sub\key" into its predefined key and the UTF-16 sub-key path. Roots:
// HKEY_LOCAL_MACHINE/HKLM, HKEY_CURRENT_USER/HKCU, HKEY_CLASSES_ROOT/HKCR, HKEY_USERS/HKU, in
// any case. False for an unknown root.
bool ParseRootPath(std::string_view path, HKEY* root, std::u16string* subKey);

// "HKEY_LOCAL_MACHINE" and so on; null for a key that is not predefined.
const char* RootName(HKEY root);

// A name or text as a quoted REGEDIT4 string: "..." with \ and " escaped, in UTF-8.
std::string QuoteRegString(std::u16string_view text);

// Reads a quoted string at the start of text (which begins with '"'), undoing \\ and \"; the
// rest of text after the closing quote is left in text. Nothing on a missing close, an
// unknown escape or invalid UTF-8.
std::optional<std::u16string> ParseQuotedString(std::string_view* text);

// "01,ff,7" style byte lists: comma-separated hex numbers of one or two digits, spaces allowed
// around them; empty text is no bytes. Nothing on a malformed list.
std::optional<std::string> ParseHexList(std::string_view text);

// The data part of a value line: "text" for a REG_SZ that is exactly a terminated text,
// dword:0000000a for a 4-byte REG_DWORD, hex:... for REG_BINARY and hex(N):... for every
// other case, so that importing the line gives back the same type and bytes. Long hex lists
// are wrapped with "\" continuations after firstLineWidth characters of the line.
std::string FormatRegData(DWORD type, std::string_view bytes, std::size_t firstLineWidth = 0);

}  // namespace nemar::registry
