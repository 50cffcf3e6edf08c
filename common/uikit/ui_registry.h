// The toolkit's two registry readers. Unlike the device helpers' readers
// ("device/registry_helpers.h"), they never create a key and never write a default back: a
// missing value only gives the caller's default.
//
// Programs include this as "uikit/ui_registry.h".
#pragma once

#include <windows.h>

// The 4-byte value (its type is not checked; a shorter value fills the low bytes of a zero
// result), or `defaultValue` when the key does not open or the value cannot be read into four
// bytes (missing, or longer).
DWORD RegReadDword(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD defaultValue);

// A malloc'd copy of the stored string, which the caller frees with free(); always terminated,
// whatever the stored bytes. When the key or the value is missing, unreadable or not a string
// (REG_SZ or REG_EXPAND_SZ), a malloc'd copy of `defaultText`, or null when that is null or
// empty (or memory runs out).
WCHAR* RegReadStringAlloc(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR defaultText);
