// The text pane's twelve colour tables (0x00BBGGRR): background, text and underline.
#pragma once

#include <windows.h>

namespace leafread {

// The members stand in the order in which TextPane::SetColor is given them.
struct ColourTable {
    COLORREF background;
    COLORREF text;
    COLORREF underline;
};

// COptionMenu sizes m_sampleHotspots (12) and m_chooser (2 * 12 + 2 = 26) to match this count.
inline constexpr int kColourTableCount = 12;
// The registry keeps a table's index, so reordering these changes what a stored choice shows.
inline constexpr ColourTable kColourTables[kColourTableCount] = {
    {0xEAEAEA, 0x202020, 0x757575}, {0x2D1E04, 0xDDDDDD, 0x6C6250}, {0x000000, 0xDDDDDD, 0x4D4D4D},
    {0x444444, 0xFFFFFF, 0x7C7C7C}, {0xA64C1E, 0xDDDDDD, 0x888262}, {0x542547, 0xFFFFFF, 0x88677F},
    {0x0E350E, 0xDDDDDD, 0x577257}, {0x16303D, 0xDDDDDD, 0x5C6F78}, {0xDEE5BD, 0x2F2F2F, 0x9BA084},
    {0xCDF1CE, 0x2F2F2F, 0x8FA890}, {0xB3E7EF, 0x222222, 0x7DA1A7}, {0xD7D1EE, 0x222222, 0x9692A6},
};

}  // namespace leafread
