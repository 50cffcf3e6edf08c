// The device's registry seen from the host (folder: platform/registry): REGEDIT4 import, the
// models' default registries, and text access for devicectl and tests. Each call works on the
// registry of the current device (nemar::DeviceRoot()) and returns a Windows error code; none
// throws.
#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nemar {

// Imports REGEDIT4 text (UTF-8): the "REGEDIT4" header, [ROOT\key] to open or create a key,
// [-ROOT\key] to delete a subtree, "name"= or @= with "text" (escapes \\ and \"),
// dword:xxxxxxxx, hex:bytes, hex(N):bytes (hex(2) REG_EXPAND_SZ, hex(7) REG_MULTI_SZ as
// UTF-16LE bytes) or - to delete the value; "\" at the end of a line continues it; ";"
// comments. Roots: HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_USERS or
// HKLM, HKCU, HKCR, HKU. All or nothing: a syntax error (ERROR_INVALID_DATA, "line N: what" in
// *error) or a failed write leaves the registry as it was.
DWORD ImportRegText(std::string_view text, std::string* error = nullptr) noexcept;

// The models with a default registry: "K1", "K1S", "K1W", "K2", ... "K7".
std::vector<std::string> KnownModels();

// The locales ImportModelRegistry knows: "de", "en", "he", "ja", "ko", "ru".
std::vector<std::string> KnownLocales();

// Lays a model's default registry and the locale's values (ANSI code page, default language,
// the programs' language and sub-language, the factory font) in one transaction. Model and
// locale in any case; an empty locale means "en". ERROR_INVALID_PARAMETER for an unknown
// model or locale.
DWORD ImportModelRegistry(std::string_view model, std::string_view locale) noexcept;

// As ImportModelRegistry, but only the keys and values the stored registry lacks are added;
// every stored value stays as it is and nothing is deleted. A root laid by an older build
// gains what the defaults have added since (a class registration, a new setting).
DWORD AddMissingModelRegistry(std::string_view model, std::string_view locale) noexcept;

// A value in printable form: the data part of a REGEDIT4 line ("text", dword:0000000a,
// hex:..., hex(N):...), exact for any type and bytes. path: "HKLM\NEMAR\CONFIG\DISPLAY" or
// "HKEY_LOCAL_MACHINE\..."; an empty name is the default value. ERROR_FILE_NOT_FOUND for a
// missing key or value, ERROR_INVALID_PARAMETER for an unknown root.
DWORD RegGetText(std::string_view path, std::string_view name, std::string* printable) noexcept;

// Every value of the key, one REGEDIT4 line each ("name"=data, @=data for the default value),
// in the key's order; its subkeys are not listed. ERROR_FILE_NOT_FOUND for a missing key.
DWORD RegListValuesText(std::string_view path, std::vector<std::string>* lines) noexcept;

// Writes a value, creating its key. type: "sz", "expand_sz", "multi_sz" (items separated by
// "\n" in text), "dword" and "qword" (decimal, or hex with 0x), "binary" (hex bytes as in
// hex:01,02), "none". Strings are stored with their terminator. ERROR_INVALID_PARAMETER for an
// unknown type or root or text that does not fit the type.
DWORD RegSetFromText(std::string_view path, std::string_view name, std::string_view type,
                     std::string_view text) noexcept;

// Deletes the value of that name, or without a name the key and its whole subtree.
// ERROR_FILE_NOT_FOUND when it is not there.
DWORD RegDeleteFromText(std::string_view path,
                        std::optional<std::string_view> name = std::nullopt) noexcept;

// The key and everything below it as REGEDIT4 text that ImportRegText takes back unchanged.
DWORD ExportRegText(std::string_view path, std::string* text) noexcept;

}  // namespace nemar
