// GDI calls of the window system, bound weakly: GDI is part of the same library, but the window
// system must not fail to link or crash in a build where it is absent.
#include "user/gdi_link.h"

#include "user/window_surface.h"

#include <nemar/trace.h>

NEMAR_TRACE_CHANNEL(user);

namespace nemar::gdi {
HDC CreateWindowSurfaceDC(HWND hwnd, user::SurfaceArea area) __attribute__((weak));
}  // namespace nemar::gdi

int ReleaseDC(HWND hwnd, HDC hdc) __attribute__((weak));
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) __attribute__((weak));

namespace nemar::user {

HDC CreatePaintDC(HWND hwnd) {
    if (!gdi::CreateWindowSurfaceDC) {
        NEMAR_FIXME("no GDI in this build: BeginPaint gives no DC");
        return nullptr;
    }
    return gdi::CreateWindowSurfaceDC(hwnd, SurfaceArea::Paint);
}

void ReleasePaintDC(HWND hwnd, HDC hdc) {
    if (::ReleaseDC)
        ::ReleaseDC(hwnd, hdc);
}

bool FillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush) {
    if (!::FillRect)
        return false;
    return ::FillRect(hdc, &rect, brush) != 0;
}

bool RegionRects(HRGN region, std::vector<RECT>* rects) {
    NEMAR_FIXME("region %p: region rectangles need GDI's region list", static_cast<void*>(region));
    return false;
}

}  // namespace nemar::user
