// Paints the power-off pop-up into its back buffer: the frame, the three buttons in their
// normal or pressed state, the icons, the title and the two labels. Pictures are drawn with the
// magenta colour key; missing ones are left out and the texts still drawn.
#pragma once

#include <windows.h>

#include <string>

namespace powerdown {

void PaintPopup(HDC dc, HINSTANCE instance, const std::u16string& face, int pressedButton);

}  // namespace powerdown
