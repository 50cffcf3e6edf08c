// GDI calls of the window system: the DC of BeginPaint and its release, the class brush fill of
// WM_ERASEBKGND, and the rectangles of an HRGN, read from GDI's region object.
#include "user/gdi_link.h"

#include "gdi/drawing_objects.h"
#include "gdi/gdi_object.h"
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
    auto object = gdi::FindObjectAs<gdi::Region>(reinterpret_cast<HGDIOBJ>(region),
                                                 gdi::ObjectKind::Region);
    if (!object)
        return false;
    int count = 0;
    const auto* boxes = object->Shape().Boxes(&count);
    rects->clear();
    for (int i = 0; i < count; ++i)
        rects->push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return true;
}

}  // namespace nemar::user
