// GDI calls of the window system: the DC of BeginPaint and its release, the class brush fill of
// WM_ERASEBKGND, and the rectangles of an HRGN. GDI's side of them is declared in
// platform/internal (window_surface.h, region_rects.h).
#include "gdi_link.h"

#include "gdi/region_rects.h"
#include "user/window_surface.h"

#include <wingdi.h>

namespace nemar::user {

HDC CreatePaintDC(HWND hwnd) {
    return gdi::CreateWindowSurfaceDC(hwnd, SurfaceArea::Paint);
}

void ReleasePaintDC(HWND hwnd, HDC hdc) {
    ::ReleaseDC(hwnd, hdc);
}

bool FillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush) {
    return ::FillRect(hdc, &rect, brush) != 0;
}

bool RegionRects(HRGN region, std::vector<RECT>* rects) {
    return gdi::RegionRects(region, rects);
}

}  // namespace nemar::user
