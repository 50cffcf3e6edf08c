// The few GDI calls the window system makes: a DC for BeginPaint and its release, the class brush
// fill of WM_ERASEBKGND, and the rectangles of a region passed to InvalidateRgn. Kept in one
// place so the window system builds and runs (drawing nothing) where GDI is not linked in.
#pragma once

#include <windef.h>

#include <vector>

namespace nemar::user {

HDC CreatePaintDC(HWND hwnd);              // NULL without GDI
void ReleasePaintDC(HWND hwnd, HDC hdc);
bool FillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush);  // false without GDI
// The rectangles of a GDI region; false when the region is unknown or GDI cannot list it.
bool RegionRects(HRGN region, std::vector<RECT>* rects);

}  // namespace nemar::user
