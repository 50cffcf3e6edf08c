// The number-only rules behind the settings' texts and steps: the seek step and the previous /
// next jump by their stored index, and the caption sync written with one decimal and a '.'.
#pragma once

#include <windows.h>

#include <string>

// Seconds of one seek for a "Seek Speed" value (10 for any value outside the table).
int SeekStepSeconds(DWORD value);
// -1 (previous / next file) or the jump in seconds for a "PrevNext Button Action" value (5 for
// any value outside the table).
int PrevNextJumpSeconds(DWORD value);
// "%0.1f" with '.' as the decimal point whatever the locale.
std::u16string FormatSyncSeconds(float seconds);

// Language string ids of the value texts.
inline constexpr int kTextOn = 135;
inline constexpr int kTextOff = 136;
inline constexpr int kTextStereoOn = 105;
inline constexpr int kTextStereoOff = 106;
inline constexpr int kTextNone = 113;
inline constexpr int kTextSecondsFormat = 145;
inline constexpr int kTextMinutesFormat = 144;
inline constexpr int kTextSyncSeconds = 147;
inline constexpr int kTextBold = 170;
inline constexpr int kTextNormal = 171;
inline constexpr int kTextUnnamedLanguage = 362;
inline constexpr int kTextSettingsTitle = 4;
