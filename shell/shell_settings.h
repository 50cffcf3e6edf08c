// A DWORD setting of the shell under HKLM, its default written back when missing.
#pragma once

#include <windows.h>

DWORD ReadSetting(const WCHAR* key, const WCHAR* name, DWORD defaultValue);
