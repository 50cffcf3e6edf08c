// The settings program's own registry pair, shared with the programs that read settings
// without ever writing them: RegGetDwordValue creates nothing and writes nothing, and
// RegSetDwordValue writes one DWORD. Programs include this as "device/settings_registry.h".
#pragma once

#include <windows.h>

#include <string>

// Opens root\subKey for reading only and reads a 4-byte value of that name (its type is not
// checked). defaultValue when the key does not open or the value is missing or not 4 bytes.
// Never creates a key or writes a value; the key is closed before return.
DWORD RegGetDwordValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD defaultValue);

// Opens root\subKey for reading only and reads a REG_SZ of that name; defaultText when the key
// does not open or the value is missing or not a string. Writes nothing back.
std::u16string RegReadWString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR defaultText);

// Creates or opens root\subKey and writes value as REG_DWORD; true when the write succeeded.
bool RegSetDwordValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD value);
