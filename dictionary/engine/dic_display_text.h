// Reading the displayed text unit by unit. The display's text is either UTF-16 or code-page
// bytes; positions are 16-bit character units (bytes or UTF-16 units). Every read goes through
// DicUnitAt, which answers 0 at and beyond the text's length, so no walk over the text can
// step past its end, whatever markup a damaged entry holds.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

inline std::uint16_t DicUnitAt(const DicDisplay* display, std::uint32_t position) {
    if (display->text == nullptr || position >= display->textLength)
        return 0;
    if (display->utf16)
        return static_cast<const char16_t*>(display->text)[position];
    return static_cast<const std::uint8_t*>(display->text)[position];
}

inline void DicSetUnitAt(DicDisplay* display, std::uint32_t position, std::uint16_t unit) {
    if (display->text == nullptr || position >= display->textLength)
        return;
    if (display->utf16)
        static_cast<char16_t*>(display->text)[position] = unit;
    else
        static_cast<std::uint8_t*>(display->text)[position] = static_cast<std::uint8_t>(unit);
}

// Address of the text at a position, for the callbacks and the classifiers.
inline const char16_t* DicText16(const DicDisplay* display, std::uint32_t position) {
    return static_cast<const char16_t*>(display->text) + position;
}
inline const char* DicText8(const DicDisplay* display, std::uint32_t position) {
    return static_cast<const char*>(display->text) + position;
}

// Units of the character at a position: two for a double-byte lead byte (above 128) that has
// its trail byte inside the text, else one.
inline std::uint32_t DicCharUnits(const DicDisplay* display, std::uint32_t position) {
    if (display->dbcs && DicUnitAt(display, position) > 128 &&
        position + 1 < display->textLength && DicUnitAt(display, position + 1) != 0)
        return 2;
    return 1;
}

// 1 for CR and LF.
inline bool DicIsLineEnd(std::uint16_t unit) {
    return unit == '\r' || unit == '\n';
}

// Script class of the character at a position (script classes of UTF-16 text; the byte
// classes of the code page for 8-bit text).
std::uint32_t DicClassAt(const DicDisplay* display, std::uint32_t position);

// Units of the cluster at a position (UTF-16: the cluster rule; code-page text: one
// character), never past the text's end.
std::uint32_t DicClusterUnitsAt(const DicDisplay* display, std::uint32_t position);
