// BUTTON: push buttons (BS_DEFPUSHBUTTON framed as the default), check boxes and three-state
// boxes, radio buttons, group boxes and owner-drawn buttons (WM_DRAWITEM). A tap (press and
// release inside), Space or BM_CLICK clicks it: automatic kinds change their check first, an
// automatic radio button clears the others of its group, then the parent gets BN_CLICKED.
//
// The state lives in the control's state slot as the BM_GETSTATE bits: the check in the low two
// bits, BST_PUSHED and BST_FOCUS.
#include "control_look.h"
#include "dialog_state.h"
#include "standard_controls.h"

#include <nemar/dialog_api.h>

#include <algorithm>
#include <vector>

namespace nemar::dialogs {
namespace {

// Covers the values 0 to 2: unchecked, checked and indeterminate. BST_PUSHED and BST_FOCUS lie
// outside it, so the check can change without touching them.
constexpr LONG_PTR kCheckMask = 0x3;
constexpr int kBoxSize = 13;

// Read from the style each time and never stored, because BM_SETSTYLE can change the type of a
// living control.
LONG ButtonType(HWND control) {
    return GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
}

LONG_PTR State(HWND control) {
    return GetWindowLongPtrW(control, kStateSlot);
}

// Replaces only the bits in the mask: from 0x9 (focus and checked), mask 3 with bits 0 leaves 0x8.
// An unchanged state causes no repaint, so repeated mouse moves or key-downs cost no drawing.
void SetStateBits(HWND control, LONG_PTR mask, LONG_PTR bits) {
    LONG_PTR old = State(control);
    LONG_PTR now = (old & ~mask) | (bits & mask);
    if (now != old) {
        SetWindowLongPtrW(control, kStateSlot, now);
        InvalidateRect(control, nullptr, FALSE);
    }
}

// The kinds that keep a check; for the others BM_GETCHECK gives 0 and BM_SETCHECK does nothing.
bool HasCheck(LONG type) {
    switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE: return true;
        default: return false;
    }
}

bool IsRadio(LONG type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsAutoRadio(HWND window) {
    // Room for "BUTTON", its terminator and one character more. A longer class name is cut to 7
    // characters and so cannot match by accident. The class has to be compared because other
    // classes use the same style bits for other things.
    WCHAR name[8];
    return GetClassNameW(window, name, 8) && _wcsicmp(name, u"BUTTON") == 0 &&
           ButtonType(window) == BS_AUTORADIOBUTTON;
}

// Checks `control` and clears the other automatic radio buttons of its group: the controls
// from the nearest WS_GROUP at or before it up to the next WS_GROUP, in dialog order.
void CheckInGroup(HWND control) {
    std::vector<HWND> order = ControlsInOrder(GetParent(control));
    auto at = std::find(order.begin(), order.end(), control);
    // A control that is not in the dialog's order has no group to clear, but it is still checked
    // at the end.
    if (at != order.end()) {
        auto first = at;
        // Stops at the control itself if it starts a group, and at the first control of the dialog
        // if no WS_GROUP comes before.
        while (first != order.begin() && !(GetWindowLongW(*first, GWL_STYLE) & WS_GROUP))
            --first;
        for (auto it = first; it != order.end(); ++it) {
            // The first control usually has WS_GROUP itself and must not end the walk. With A
            // (group), B, C and D (group), a click on B clears A and C and stops at D.
            if (it != first && (GetWindowLongW(*it, GWL_STYLE) & WS_GROUP))
                break;
            if (*it != control && IsAutoRadio(*it))
                SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
}

// Only the automatic kinds change their check here. The others just notify, and the parent decides
// what to do.
void Click(HWND control) {
    LONG type = ButtonType(control);
    LONG_PTR check = State(control) & kCheckMask;
    // A check box goes to unchecked from any check other than 0. A three-state box goes round: 0,
    // 1, 2 and back to 0.
    if (type == BS_AUTOCHECKBOX)
        SendMessageW(control, BM_SETCHECK, check ? BST_UNCHECKED : BST_CHECKED, 0);
    else if (type == BS_AUTO3STATE)
        SendMessageW(control, BM_SETCHECK, (check + 1) % 3, 0);
    else if (type == BS_AUTORADIOBUTTON)
        CheckInGroup(control);
    NotifyParent(control, BN_CLICKED);  // the control may be gone after this
}

// The frame of a default button takes one pixel on each side, and the rest of the button is drawn
// inside what remains.
void DrawPushButton(HWND control, HDC dc, const RECT& client, LONG_PTR state) {
    const bool pushed = state & BST_PUSHED;
    RECT face = client;
    if (ButtonType(control) == BS_DEFPUSHBUTTON) {
        DrawFrame(dc, face, kDarkColor, kDarkColor);
        InflateRect(&face, -1, -1);
    }
    FillRect(dc, &face, FaceBrush());
    // A pushed button gets one flat frame. Otherwise light and dark edges with a second shadow
    // line inside make it look raised.
    if (pushed) {
        DrawFrame(dc, face, kShadowColor, kShadowColor);
    } else {
        DrawFrame(dc, face, kLightColor, kDarkColor);
        RECT inner = face;
        InflateRect(&inner, -1, -1);
        DrawFrame(dc, inner, kFaceColor, kShadowColor);
    }
    SetBkMode(dc, TRANSPARENT);
    std::u16string text = ControlText(control);
    RECT area = face;
    // Moves the text one pixel right and down together with the pressed look.
    if (pushed)
        OffsetRect(&area, 1, 1);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawCheckMark(HDC dc, const RECT& box) {
    HPEN pen = CreatePen(PS_SOLID, 2, kDarkColor);
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT mark[] = {{box.left + 3, box.top + 6}, {box.left + 5, box.top + 9},
                          {box.left + 10, box.top + 3}};
    Polyline(dc, mark, 3);
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawBoxOrRadio(HWND control, HDC dc, const RECT& client, LONG_PTR state) {
    FillRect(dc, &client, ParentBrush(control, dc, WM_CTLCOLORSTATIC, FaceBrush()));
    const LONG type = ButtonType(control);
    // Centres the box in the height of the control: with a height of 20, (20 - 13) / 2 puts it at
    // 3 to 16.
    const int top = (client.top + client.bottom - kBoxSize) / 2;
    RECT box{client.left, top, client.left + kBoxSize, top + kBoxSize};
    const LONG_PTR check = state & kCheckMask;
    const bool pushed = state & BST_PUSHED;
    if (IsRadio(type)) {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, pushed ? FaceBrush() : WindowBrush());
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (check) {
            // The brush this replaces needs no saving: oldBrush already holds the one to restore,
            // and stock brushes are not deleted.
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
        }
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    } else {
        // An indeterminate box has a check mark as well, since its check is not 0; the face colour
        // behind the mark sets it apart from a checked one.
        FillRect(dc, &box, pushed || check == BST_INDETERMINATE ? FaceBrush() : WindowBrush());
        DrawFrame(dc, box, kShadowColor, kLightColor);
        if (check)
            DrawCheckMark(dc, box);
    }
    SetBkMode(dc, TRANSPARENT);
    std::u16string text = ControlText(control);
    RECT area{box.right + 4, client.top, client.right, client.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void DrawGroupBox(HWND control, HDC dc, const RECT& client) {
    FillRect(dc, &client, ParentBrush(control, dc, WM_CTLCOLORSTATIC, FaceBrush()));
    std::u16string text = ControlText(control);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT frame = client;
    // Lowers the top edge to the middle of the caption: for a text 16 pixels high, by 8.
    frame.top += extent.cy / 2;
    DrawFrame(dc, frame, kShadowColor, kShadowColor);
    if (!text.empty()) {
        // Filling this strip interrupts the frame line behind the caption. It starts 8 pixels in
        // and is 4 wider than the text, which leaves 2 pixels free on either side.
        RECT label{client.left + 8, client.top, client.left + 12 + extent.cx, client.top + extent.cy};
        FillRect(dc, &label, ParentBrush(control, dc, WM_CTLCOLORSTATIC, FaceBrush()));
        SetBkMode(dc, TRANSPARENT);
        label.left += 2;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
                  DT_LEFT | DT_SINGLELINE);
    }
}

// Draws nothing itself: the parent gets the device context and the state and paints the button.
// The item is a local variable, which is enough because SendMessageW returns only after the parent
// has handled the message.
void DrawOwnerDrawn(HWND control, HDC dc, const RECT& client, LONG_PTR state) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    // A change of focus or of the pushed state is reported as a full redraw too, so the parent has
    // to draw from itemState.
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) |
                     ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(control) ? 0 : ODS_DISABLED);
    item.hwndItem = control;
    item.hDC = dc;
    item.rcItem = client;
    if (HWND parent = GetParent(control))
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND control) {
    PaintControl(control, [control](HDC dc, const RECT& client) {
        LONG_PTR state = State(control);
        switch (ButtonType(control)) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON: DrawPushButton(control, dc, client, state); break;
            case BS_GROUPBOX: DrawGroupBox(control, dc, client); break;
            case BS_OWNERDRAW: DrawOwnerDrawn(control, dc, client, state); break;
            // Check boxes and radio buttons come here, and so does any type not named above.
            default: DrawBoxOrRadio(control, dc, client, state); break;
        }
    });
}

// While the mouse is captured, the position can lie left of or above the control. The macros keep
// the sign, so such a point counts as outside, not as a large positive one.
bool Inside(HWND control, LPARAM lParam) {
    RECT client;
    GetClientRect(control, &client);
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, at);
}

// These answers let the dialog find its default button and move the default frame from one push
// button to another.
LRESULT DialogCode(LONG type) {
    switch (type) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
    }
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(control, msg, wParam, lParam, &result))
        return result;
    const LONG type = ButtonType(control);
    switch (msg) {
        case WM_PAINT: Paint(control); return 0;
        case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
        // A double click counts as a press like any other; otherwise the second of two quick taps
        // would be lost.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (type == BS_GROUPBOX)
                return 0;
            // The capture brings the moves and the release here even when the pointer has left the
            // control.
            SetCapture(control);
            if (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP)
                SetFocus(control);
            SetStateBits(control, BST_PUSHED, BST_PUSHED);
            return 0;
        // Dragging out of the button lifts it and dragging back presses it again, as long as the
        // press began here.
        case WM_MOUSEMOVE:
            if (GetCapture() == control)
                SetStateBits(control, BST_PUSHED, Inside(control, lParam) ? BST_PUSHED : 0);
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == control) {
                // Decided before the two calls below, because both lead to the pushed bit being
                // cleared: the first does it directly, and ReleaseCapture sends WM_CAPTURECHANGED.
                const bool click = (State(control) & BST_PUSHED) && Inside(control, lParam);
                SetStateBits(control, BST_PUSHED, 0);
                ReleaseCapture();
                // Click comes last, when the state and the capture are settled, since its
                // notification may destroy the control.
                if (click)
                    Click(control);
            }
            return 0;
        // Losing the capture to another window cancels the press: the release then finds no
        // capture and does not click.
        case WM_CAPTURECHANGED: SetStateBits(control, BST_PUSHED, 0); return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && type != BS_GROUPBOX)
                SetStateBits(control, BST_PUSHED, BST_PUSHED);
            return 0;
        case WM_KEYUP:
            // The pushed bit is required, so a Space that was pressed in another control and is
            // released here does not click.
            if (wParam == VK_SPACE && (State(control) & BST_PUSHED)) {
                SetStateBits(control, BST_PUSHED, 0);
                Click(control);
            }
            return 0;
        case BM_CLICK:
            // A click sent by a program has no effect on a disabled button.
            if (IsWindowEnabled(control))
                Click(control);
            return 0;
        case BM_GETCHECK: return HasCheck(type) ? State(control) & kCheckMask : 0;
        case BM_SETCHECK:
            if (HasCheck(type)) {
                LONG_PTR check = static_cast<LONG_PTR>(wParam) & kCheckMask;
                // Boxes with two states cannot show the third, so they take it as checked.
                if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
                    check = BST_CHECKED;
                SetStateBits(control, kCheckMask, check);
            }
            return 0;
        case BM_GETSTATE: return State(control);
        case BM_SETSTATE: SetStateBits(control, BST_PUSHED, wParam ? BST_PUSHED : 0); return 0;
        // Replaces only the low 16 bits, which hold the button's own styles. The window styles
        // above them, such as WS_GROUP and WS_TABSTOP, stay, and so does the state.
        case BM_SETSTYLE: {
            LONG style = GetWindowLongW(control, GWL_STYLE);
            SetWindowLongW(control, GWL_STYLE,
                           (style & ~0xFFFF) | static_cast<LONG>(wParam & 0xFFFF));
            if (LOWORD(lParam))
                InvalidateRect(control, nullptr, FALSE);
            return 0;
        }
        case WM_GETDLGCODE: return DialogCode(type);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focus bit is kept for every button, but the parent hears of the change only if
            // the style has BS_NOTIFY.
            SetStateBits(control, BST_FOCUS, msg == WM_SETFOCUS ? BST_FOCUS : 0);
            if (GetWindowLongW(control, GWL_STYLE) & BS_NOTIFY)
                NotifyParent(control, msg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
            return 0;
        case WM_SETTEXT:
            // The new text has to be stored before the repaint, which reads it again.
            result = DefWindowProcW(control, msg, wParam, lParam);
            InvalidateRect(control, nullptr, FALSE);
            return result;
        case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
        default: break;
    }
    return DefWindowProcW(control, msg, wParam, lParam);
}

}  // namespace nemar::dialogs
