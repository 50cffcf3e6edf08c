// Classifying and measuring characters of the displayed text.
#include "engine/dic_display_text.h"

#include "engine/dic_char_class.h"
#include "engine/dic_cluster_length.h"
#include "engine/dic_text_kinds.h"

// Classifies and measures the character at a position in UTF-16 or code-page text, passing the
// classifier a two-byte buffer whose second byte stays 0 for a single-byte character.
std::uint32_t DicClassAt(const DicDisplay* display, std::uint32_t position) {
    if (display->utf16)
        return DicScriptClass(DicUnitAt(display, position));
    std::uint8_t bytes[2] = {static_cast<std::uint8_t>(DicUnitAt(display, position)), 0};
    if (DicCharUnits(display, position) == 2)
        bytes[1] = static_cast<std::uint8_t>(DicUnitAt(display, position + 1));
    const std::uint32_t kind = display->dbcs ? display->textKind : kDicKindLatin;
    return DicFirstCharClass(kind, bytes);
}

std::uint32_t DicClusterUnitsAt(const DicDisplay* display, std::uint32_t position) {
    if (position >= display->textLength)
        return 1;
    if (!display->utf16)
        return DicCharUnits(display, position);
    if (display->clusters == nullptr)
        return 1;
    const std::uint32_t units = DicClusterLength(display->clusters, DicText16(display, position));
    const std::uint32_t left = display->textLength - position;
    // A cluster length of 0 becomes 1 so that a caller stepping by the result moves on, and a
    // cluster of 3 with 2 units left is cut to 2.
    return units == 0 ? 1 : (units > left ? left : units);
}
