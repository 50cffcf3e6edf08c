// The strip's look from a theme folder: "<theme>\TaskBar\colours.txt" names its colours and
// "<theme>\TaskBar\strip.bmp" is the picture behind it (800 x 32). What a theme leaves out keeps
// the built-in look, so a theme without a TaskBar folder still shows a whole strip.
#pragma once

#include "strip_painter.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace nm_taskbar {

// The colours file: one "name=#RRGGBB" a line (names: background, text, gauge, low, accent,
// idle); blank lines and lines starting with ';' or '#' are comments; a line that does not read
// is skipped alone. UTF-8, or UTF-16LE with its byte-order mark.
StripTheme ReadStripColours(std::string_view bytes);

// What a theme folder gives. The picture, when there is one, belongs to the caller.
struct LoadedTheme {
    StripTheme colours;
    HBITMAP picture = nullptr;
};
LoadedTheme LoadStripTheme(const std::u16string& themeFolder);

}  // namespace nm_taskbar
