// The few GDI calls the window system makes: a DC for BeginPaint and its release, the class brush
// fill of WM_ERASEBKGND, and the rectangles of a region passed to InvalidateRgn.
#pragma once

#include <windef.h>

#include <vector>

namespace nemar::user {

HDC CreatePaintDC(HWND hwnd);
void ReleasePaintDC(HWND hwnd, HDC hdc);
bool FillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush);
// The rectangles of a GDI region; false when the handle is not a region.
bool RegionRects(HRGN region, std::vector<RECT>* rects);

}  // namespace nemar::user
