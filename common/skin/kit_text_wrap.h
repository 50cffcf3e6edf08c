// Caption layout of the skin kit: lines wrapped to a width in pixels, measured with the
// window's DC and a font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace skin {

// Copies lines to out and cuts each line that is wider than width after its last character
// that fits, carrying the rest to the front of the next line (or to a new last line). Breaks
// fall between any two characters, not at blanks. Nothing happens for no lines.
void WrapTextLines(HWND window, HFONT font, const std::vector<std::u16string>& lines,
                   std::vector<std::u16string>& out, int width);

}  // namespace skin
