// Drawing the status strip (y 448..480 of an 800-wide picture) from a status record.
#pragma once

#include "strip_status.h"

#include <windows.h>

namespace nm_taskbar {

inline constexpr RECT kStripRect{0, 448, 800, 480};
// The battery gauge: its frame, and the inside that fills with the charge from the left.
inline constexpr RECT kBatteryFrame{720, 455, 776, 473};
inline constexpr RECT kBatteryInside{722, 457, 774, 471};
// The volume bar, filled from the left with the volume; red when the sound is off. Beside it
// the level, or "Mute", on one line at the box's left.
inline constexpr RECT kVolumeBar{120, 460, 220, 468};
inline constexpr RECT kVolumeNumber{226, 448, 290, 480};
// Markers shown only while their state holds.
inline constexpr RECT kChargingMark{780, 459, 790, 469};
inline constexpr RECT kHoldMark{560, 456, 576, 472};
inline constexpr RECT kUsbMark{590, 456, 620, 472};
inline constexpr RECT kWifiMark{530, 456, 550, 472};

struct StripTheme {
    COLORREF background = RGB(24, 24, 28);
    COLORREF text = RGB(235, 235, 235);
    COLORREF gauge = RGB(80, 200, 90);
    COLORREF low = RGB(220, 60, 50);
    COLORREF accent = RGB(90, 160, 240);
    COLORREF idle = RGB(70, 70, 78);
};

// Draws the whole strip into `dc`, over the theme's picture (stretched to the strip) when there
// is one, else over its background colour.
void PaintStrip(HDC dc, const StripStatus& status, const StripTheme& theme,
                HBITMAP picture = nullptr);

}  // namespace nm_taskbar
