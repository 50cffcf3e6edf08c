// The few registry values the strip reads (HKEY_LOCAL_MACHINE), with the value the strip uses
// when one is missing or of the wrong type.
#pragma once

#include <windows.h>

#include <string>

namespace nm_taskbar {

DWORD ReadDword(LPCWSTR key, LPCWSTR name, DWORD fallback);
// A REG_SZ value; the fallback also for an empty one.
std::u16string ReadString(LPCWSTR key, LPCWSTR name, LPCWSTR fallback);

}  // namespace nm_taskbar
