// A program's WM_PAINT through an off-screen bitmap, a part of its frame: the screen is built
// in a memory DC (list windows, control tables, the task bar, each drawing its share) and only
// the update rectangle is copied, so nothing half-drawn ever shows.
#pragma once

#include <windows.h>

#include <functional>

namespace frame {

// What draws one paint: the window's DC (the reference for compatible bitmaps and what the
// task bar paints beside), the memory DC holding width x height pixels, and the update
// rectangle.
using OffscreenDraw = std::function<void(HDC screen, HDC memory, const RECT& update)>;

// BeginPaint, `draw` into a width x height memory bitmap, the update rectangle copied to the
// window, EndPaint. When the memory DC or bitmap cannot be made nothing is drawn.
void PaintOffscreen(HWND window, int width, int height, const OffscreenDraw& draw);

}  // namespace frame
