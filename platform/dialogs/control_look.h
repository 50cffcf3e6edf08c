// What the standard controls share: their colours, the font a control was given, the brush its
// parent chooses for it (WM_CTLCOLOR*), notifying the parent, and the frames they draw.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace nemar::dialogs {

inline constexpr COLORREF kFaceColor = RGB(192, 192, 192);
inline constexpr COLORREF kWindowColor = RGB(255, 255, 255);
inline constexpr COLORREF kTextColor = RGB(0, 0, 0);
inline constexpr COLORREF kGrayTextColor = RGB(128, 128, 128);
inline constexpr COLORREF kShadowColor = RGB(128, 128, 128);
inline constexpr COLORREF kLightColor = RGB(255, 255, 255);
inline constexpr COLORREF kDarkColor = RGB(0, 0, 0);
inline constexpr COLORREF kHighlightColor = RGB(0, 0, 128);
inline constexpr COLORREF kHighlightTextColor = RGB(255, 255, 255);

// Brushes of the process, made once and never deleted.
HBRUSH FaceBrush();
HBRUSH WindowBrush();

// Every control class keeps its font and a pointer to its own state in its extra bytes.
inline constexpr int kFontSlot = 0;
inline constexpr int kStateSlot = sizeof(LONG_PTR);
inline constexpr int kControlExtraBytes = 2 * sizeof(LONG_PTR);

// The control's own state object in its state slot, made at first use; FreeControlState deletes
// it (at WM_NCDESTROY).
template <class State>
State& ControlState(HWND control) {
    auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(control, kStateSlot));
    if (!state) {
        state = new State;
        SetWindowLongPtrW(control, kStateSlot, reinterpret_cast<LONG_PTR>(state));
    }
    return *state;
}
template <class State>
void FreeControlState(HWND control) {
    delete reinterpret_cast<State*>(SetWindowLongPtrW(control, kStateSlot, 0));
}

// The font WM_SETFONT gave the control, or the system font.
HFONT ControlFont(HWND control);
// WM_SETFONT and WM_GETFONT for a control; false for other messages.
bool HandleFontMessage(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Asks the parent for the control's background (WM_CTLCOLORSTATIC, ...); the parent may also set
// the DC's text colour. `fallback` when the parent gives none.
HBRUSH ParentBrush(HWND control, HDC dc, UINT ctlColorMessage, HBRUSH fallback);

// WM_COMMAND (id, code) from the control to its parent.
void NotifyParent(HWND control, WORD code);

// Where a WM_VSCROLL or WM_HSCROLL code moves a control's first row (or pixel) from `current`:
// a line or a page either way, the thumb's position, the start or `last`; none for a code that
// moves nothing (SB_ENDSCROLL).
std::optional<int> ScrollTarget(int current, WORD code, int line, int page, int thumb, int last);

// The control's window text.
std::u16string ControlText(HWND control);

// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight` on the others.
void DrawFrame(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

// Paints the control with BeginPaint/EndPaint: `paint` gets the DC (font selected, text colour
// set) and the client rectangle.
template <class Paint>
void PaintControl(HWND control, Paint&& paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    if (!dc)
        return;
    RECT client;
    GetClientRect(control, &client);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(control));
    SetTextColor(dc, IsWindowEnabled(control) ? kTextColor : kGrayTextColor);
    paint(dc, client);
    SelectObject(dc, oldFont);
    EndPaint(control, &ps);
}

}  // namespace nemar::dialogs
