// STATIC: a label (left, centred or right, wrapped unless SS_LEFTNOWORDWRAP), a filled
// rectangle (SS_BLACKRECT, SS_GRAYRECT, SS_WHITERECT) or an icon (STM_SETICON). SS_NOTIFY
// reports taps as STN_CLICKED.
#include "control_look.h"
#include "standard_controls.h"

#include <nemar/dialog_api.h>

namespace nemar::dialogs {
namespace {

// Draws a static control from its style bits and answers its messages. StaticProc offers each
// message to HandleFontMessage first, then handles its own cases and leaves the rest to
// DefWindowProcW. Text and icon changes are stored first and then invalidate the control; Paint
// reads style, text and icon afresh, and takes its DrawTextW flags from LabelFormat. The window's
// kStateSlot holds the icon handle.
UINT LabelFormat(LONG style) {
    UINT format = 0;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
        case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
        default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER works only with DT_SINGLELINE, so wrapping is dropped; the horizontal alignment
    // chosen above stays.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    return format;
}

void Paint(HWND control) {
    PaintControl(control, [control](HDC dc, const RECT& client) {
        LONG style = GetWindowLongW(control, GWL_STYLE);
        switch (style & SS_TYPEMASK) {
            // The rectangle styles return before the parent's brush is asked for. Stock brushes
            // must not be deleted.
            case SS_BLACKRECT: FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); return;
            case SS_GRAYRECT: FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))); return;
            case SS_WHITERECT: FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); return;
            default: break;
        }
        FillRect(dc, &client, ParentBrush(control, dc, WM_CTLCOLORSTATIC, FaceBrush()));
        if ((style & SS_TYPEMASK) == SS_ICON) {
            // With no icon set the slot is zero and just the background shows.
            if (auto icon = reinterpret_cast<HICON>(GetWindowLongPtrW(control, kStateSlot)))
                DrawIcon(dc, 0, 0, icon);
            return;
        }
        // This follows ParentBrush, which was handed the same dc, so the text is drawn
        // transparently whatever mode was set there.
        SetBkMode(dc, TRANSPARENT);
        std::u16string text = ControlText(control);
        RECT area = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, LabelFormat(style));
    });
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(control, msg, wParam, lParam, &result))
        return result;
    switch (msg) {
        case WM_PAINT: Paint(control); return 0;
        case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
        case WM_SETTEXT:
            result = DefWindowProcW(control, msg, wParam, lParam);
            InvalidateRect(control, nullptr, FALSE);
            return result;
        case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
        case STM_SETICON:
            // SetWindowLongPtrW returns the slot's former value, so the sender gets the previous
            // icon back. It is not destroyed here.
            result = SetWindowLongPtrW(control, kStateSlot, static_cast<LONG_PTR>(wParam));
            InvalidateRect(control, nullptr, FALSE);
            return result;
        case STM_GETICON: return GetWindowLongPtrW(control, kStateSlot);
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_LBUTTONUP:
            if (GetWindowLongW(control, GWL_STYLE) & SS_NOTIFY)
                NotifyParent(control, STN_CLICKED);
            return 0;
        default: break;
    }
    return DefWindowProcW(control, msg, wParam, lParam);
}

}  // namespace nemar::dialogs
