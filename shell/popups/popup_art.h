// The pop-ups' pictures: the bitmap resource ids of hubcore and a painter that loads a bitmap
// for one draw, blits it with the set's magenta key and deletes it again. A bitmap that is
// missing is skipped, so the rest of the picture is still drawn.
#pragma once

#include <windows.h>

#include <optional>

namespace popup_art {

inline constexpr int kVolumeOutputIcon = 131;  // 4 cells of 46 x 45, 47 apart
inline constexpr int kVolumeBackground = 132;  // 17 x 149, drawn as three slices
inline constexpr int kVolumeStepButtons = 133;  // 27 x 25 cells, 28 apart
inline constexpr int kVolumeMuteButton = 134;   // 52 x 33 cells, 53 apart
inline constexpr int kVolumeOutputButtons = 135;  // 32 x 31 cells, 33 apart
inline constexpr int kVolumeCloseButton = 136;  // 46 x 45 cells, 47 apart
inline constexpr int kPowerOff = 140;
inline constexpr int kPowerOffCaption = 141;
inline constexpr int kPowerOffLogo = 142;     // model 4327
inline constexpr int kPowerOffCompact = 143;  // model 4135
inline constexpr int kSuspend = 144;
inline constexpr int kSuspendCompact = 145;  // model 4135
inline constexpr int kLowBattery = 146;
inline constexpr int kBusyFrames = 150;  // 3 cells of 48 x 48, 49 apart

// Size of a bitmap resource, or nullopt when it does not load.
std::optional<SIZE> BitmapSize(HINSTANCE instance, int id);

// Draws the source cell (sourceX, sourceY, width x height of the destination unless a source
// size is given) of bitmap id at dest, magenta transparent. False when it did not load.
bool DrawBitmapCell(HDC dc, HINSTANCE instance, int id, const RECT& dest, int sourceX,
                    int sourceY, int sourceWidth = -1, int sourceHeight = -1);

// Draws the whole bitmap centred in area; false when it did not load.
bool DrawBitmapCentred(HDC dc, HINSTANCE instance, int id, const RECT& area);

}  // namespace popup_art
