// The standard controls' shared colours, fonts and notifications.
#include "control_look.h"

namespace nemar::dialogs {

HBRUSH FaceBrush() {
    // The static is initialised on the first call and every later call returns the same handle, so
    // callers must not delete it.
    static HBRUSH brush = CreateSolidBrush(kFaceColor);
    return brush;
}

HBRUSH WindowBrush() {
    static HBRUSH brush = CreateSolidBrush(kWindowColor);
    return brush;
}

HFONT ControlFont(HWND control) {
    // The slot holds null until WM_SETFONT stores a handle, and again if it stores null; both
    // cases draw with the stock system font.
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(control, kFontSlot));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

bool HandleFontMessage(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (msg == WM_SETFONT) {
        // Only the handle is kept, so whoever sent it must keep the font alive while the control
        // uses it.
        SetWindowLongPtrW(control, kFontSlot, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(control, nullptr, TRUE);
        *result = 0;
        return true;
    }
    // Answers with the raw slot: 0 means the system font is in use, unlike ControlFont, which
    // returns that font's handle.
    if (msg == WM_GETFONT) {
        *result = GetWindowLongPtrW(control, kFontSlot);
        return true;
    }
    return false;
}

HBRUSH ParentBrush(HWND control, HDC dc, UINT ctlColorMessage, HBRUSH fallback) {
    HWND parent = GetParent(control);
    if (!parent)
        return fallback;
    // Sent, not posted, because the parent's changes to the DC must be in place before the control
    // draws its text.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, ctlColorMessage,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(control)));
    return brush ? brush : fallback;
}

void NotifyParent(HWND control, WORD code) {
    if (HWND parent = GetParent(control))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
}

std::u16string ControlText(HWND control) {
    int length = GetWindowTextLengthW(control);
    // One extra unit leaves room for the terminator: for "OK" the buffer is 3 long, 2 are copied
    // and the resize drops the null.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int copied = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void DrawFrame(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    auto line = [dc](COLORREF color, int left, int top, int right, int bottom) {
        HBRUSH brush = CreateSolidBrush(color);
        RECT edge{left, top, right, bottom};
        FillRect(dc, &edge, brush);
        DeleteObject(brush);
    };
    line(topLeft, rect.left, rect.top, rect.right, rect.top + 1);
    line(topLeft, rect.left, rect.top, rect.left + 1, rect.bottom);
    // Drawn last, these two edges win the shared corners: in a 10 by 10 frame at 0,0, pixels (9,0)
    // and (0,9) get `bottomRight`.
    line(bottomRight, rect.left, rect.bottom - 1, rect.right, rect.bottom);
    line(bottomRight, rect.right - 1, rect.top, rect.right, rect.bottom);
}

std::optional<int> ScrollTarget(int current, WORD code, int line, int page, int thumb, int last) {
    switch (code) {
        // Results aren't clamped: from 0 with a line of 1 this gives -1, so the caller must limit
        // the range.
        case SB_LINEUP: return current - line;
        case SB_LINEDOWN: return current + line;
        case SB_PAGEUP: return current - page;
        case SB_PAGEDOWN: return current + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: return thumb;
        case SB_TOP: return 0;
        case SB_BOTTOM: return last;
        default: return std::nullopt;
    }
}

}  // namespace nemar::dialogs
