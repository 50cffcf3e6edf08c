// Rectangles of the toolkit: invalidating a rectangle or one control found by its id, the
// point and overlap tests, and the XYWH maker the programs lay out with.
#include "uikit/ui_toolkit.h"

#include "uikit/ui_table_walk.h"

namespace {

// The first record with this id, depth first through groups and object tables; *rect gets its
// window rectangle. The id is tested before the type, so a group or object can itself be the
// hit. A nested table moves the origin only inside itself.
bool FindControl(UICTRL* table, DWORD id, const XYWH& origin, XYWH* rect) {
    for (UICTRL* control = table; control->type != kUiEnd; ++control) {
        XYWH abs = uikit::Absolute(*control, origin);
        if (control->id == id) {
            *rect = abs;
            return true;
        }
        UICTRL* nested = nullptr;
        if (control->type == kUiGroup)
            nested = control->data.As<UICTRL>();
        else if (control->type == kUiObject && control->data.ptr)
            nested = control->data.As<IUIObject>()->GetControls();
        if (nested && uikit::EnterNested([&] { return FindControl(nested, id, abs, rect); }))
            return true;
    }
    return false;
}

}  // namespace

void CUIToolkit::InvalidateXYWH(HWND hwnd, const XYWH* rect, BOOL erase) {
    if (!rect) {
        InvalidateRect(hwnd, nullptr, erase);
        return;
    }
    RECT r = RectFromXYWH(*rect);
    InvalidateRect(hwnd, &r, erase);
}

BOOL CUIToolkit::InvalidateControl(HWND hwnd, UICTRL* table, DWORD id, BOOL erase,
                                   const XYWH* origin) {
    if (!table)
        return FALSE;
    XYWH rect{};
    if (!FindControl(table, id, origin ? *origin : XYWH{}, &rect))
        return FALSE;
    InvalidateXYWH(hwnd, &rect, erase);
    return TRUE;
}

BOOL CUIToolkit::PtInControl(const XYWH* rect, int px, int py) {
    return rect && rect->x <= px && px < rect->x + rect->width && rect->y <= py &&
           py < rect->y + rect->height;
}

int CUIToolkit::MakeRect(XYWH* out, int x, int y, int w, int h) {
    *out = XYWH{x, y, w, h};
    return 1;
}

bool CUIToolkit::RectsIntersect(const RECT* a, const RECT* b) {
    return b->right > a->left && a->right > b->left && b->bottom > a->top && a->bottom > b->top;
}

void CUIToolkit::Redraw(HWND hwnd, const XYWH& rect, bool now) {
    InvalidateXYWH(hwnd, &rect, FALSE);
    if (now)
        UpdateWindow(hwnd);
}
