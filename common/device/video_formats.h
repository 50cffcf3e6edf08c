// The set's resolution ids: its own numbers for the CEA-861 video formats it can drive, shared
// by the EDID mode test, the HDMI transmitter tables and the players. Interlaced formats are
// described per field, as a display's detailed timing descriptor gives them.
#pragma once

#include <windows.h>

struct VideoFormatTiming {
    DWORD horizontalBlanking;
    DWORD verticalBlanking;
    DWORD horizontalTotal;
    DWORD verticalTotal;
    BYTE vic4x3;         // CEA-861 video identification code of the 4:3 form
    BYTE vic16x9;        // and of the 16:9 form
    DWORD pixelClock;    // in units of 10 kHz
};

inline constexpr int kVideoFormatCount = 24;

// The row of a resolution id, or null for an id outside 0..23.
const VideoFormatTiming* GetVideoFormatTiming(int resolutionId);
