// The shell's settings under HKLM: the keys they live under, and reading a DWORD setting with
// its default written back when missing.
#pragma once

#include <windows.h>

inline constexpr WCHAR kSystemKey[] = u"NEMAR\\CONFIG\\SYSTEM";
inline constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\SOUND";
inline constexpr WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\DISPLAY";
// The power driver's key; its "OffType" tells how the device goes down (1 off, 2 suspend).
inline constexpr WCHAR kPioKey[] = u"Drivers\\Builtin\\Pio";

DWORD ReadSetting(const WCHAR* key, const WCHAR* name, DWORD defaultValue);
