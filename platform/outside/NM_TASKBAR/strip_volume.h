// The volume the strip shows: the shell's level (0..40, the steps of its volume pop-up) and
// mute, never the raw wave-out volume. The shell keeps the level; the strip takes it from the
// shell's stored settings when it starts and from each "WM_CHANGE_SYSVOL" broadcast after, so
// the strip and the pop-up always show the same number.
#pragma once

#include "strip_status.h"

#include <windows.h>

namespace nm_taskbar {

inline constexpr int kTopVolumeLevel = 40;

// The current output's level and mute from the shell's stored settings (SOUND "Audio Out
// Path", "Speaker Volume" or "Earphone Volume", "Speaker Mute" or "Earphone Mute").
void ReadStoredVolume(StripStatus* status);
// A "WM_CHANGE_SYSVOL" broadcast: the level in the low 16 bits of wParam, bit 16 the mute.
void ApplyVolumeBroadcast(StripStatus* status, WPARAM wParam);
// The broadcast's registered message number.
UINT ChangeSysVolMessage();

}  // namespace nm_taskbar
