// COMBOBOX as a drop-down list (CBS_DROPDOWNLIST; the other kinds behave the same): a box that
// shows the selected item's text with a button at its right. A tap opens the list below it as a
// topmost pop-up of class "ComboLBox" that holds the touch: a tap on a row selects it
// (CBN_SELCHANGE when it changed, then CBN_SELENDOK), a tap outside closes it (CBN_SELENDCANCEL);
// CBN_DROPDOWN and CBN_CLOSEUP frame the two. The arrow keys change the selection without
// opening it. The window text is the selected item's text. As on the device, the height the
// control is made with is the box and its open list together: the box keeps the height of one
// line of its font and the list takes the rest.
#include "control_look.h"
#include "item_list.h"
#include "standard_controls.h"

#include <nemar/dialog_api.h>

#include <algorithm>

namespace nemar::dialogs {
namespace {

constexpr int kBoxPadding = 6;  // the box's height beyond one line of text: frame and margin

struct ComboState {
    ItemList items;
    HWND dropdown = nullptr;
    bool focused = false;
    int madeHeight = 0;  // the height the control was made with: box and open list
};

int BoxHeight(HWND combo) {
    return ItemHeight(combo) + kBoxPadding;
}

// Shrinks the control to its box (at creation and when its font changes).
void FitBox(HWND combo) {
    RECT rect;
    GetWindowRect(combo, &rect);
    SetWindowPos(combo, nullptr, 0, 0, rect.right - rect.left, BoxHeight(combo),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ComboState& StateOf(HWND combo) {
    return ControlState<ComboState>(combo);
}

// The window text follows the selection, as GetWindowText of a drop-down list reads it.
void ShowSelection(HWND combo, ComboState& state) {
    const int selected = state.items.Selected();
    const std::u16string text = selected >= 0 ? state.items.At(selected).text : u"";
    DefWindowProcW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(combo, nullptr, FALSE);
}

void Close(HWND combo, ComboState& state, WORD ending) {
    HWND dropdown = state.dropdown;
    if (!dropdown)
        return;
    state.dropdown = nullptr;
    if (GetCapture() == dropdown)
        ReleaseCapture();
    DestroyWindow(dropdown);
    if (ending)
        NotifyParent(combo, ending);
    NotifyParent(combo, CBN_CLOSEUP);
    InvalidateRect(combo, nullptr, FALSE);
}

void Open(HWND combo, ComboState& state) {
    if (state.dropdown)
        return;
    NotifyParent(combo, CBN_DROPDOWN);
    RECT box;
    GetWindowRect(combo, &box);
    const int rowHeight = ItemHeight(combo);
    // The rows the rest of the made height holds, at least one, and no more than there are.
    const int roomRows = std::max(1, (state.madeHeight - BoxHeight(combo) - 2) / rowHeight);
    const int rows = std::clamp(state.items.Count(), 1, roomRows);
    state.items.SetTop(state.items.Top(), rows);
    state.items.Reveal(state.items.Selected(), rows);
    const int height = rows * rowHeight + 2;
    // Below the box, or above it when the panel ends first.
    int top = box.bottom;
    if (top + height > GetSystemMetrics(SM_CYSCREEN))
        top = std::max(0, static_cast<int>(box.top) - height);
    HWND owner = combo;
    while (owner && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    state.dropdown = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ComboLBox", nullptr,
                                     WS_POPUP | WS_BORDER, box.left, top, box.right - box.left,
                                     height, owner, nullptr, nullptr, nullptr);
    if (!state.dropdown)
        return;
    SetWindowLongPtrW(state.dropdown, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(combo));
    SendMessageW(state.dropdown, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(combo)), 0);
    ShowWindow(state.dropdown, SW_SHOWNA);
    SetCapture(state.dropdown);
}

// A user's choice: selects and tells the parent when it changed.
void Choose(HWND combo, ComboState& state, int index) {
    if (!state.items.Valid(index) || index == state.items.Selected())
        return;
    state.items.Select(index);
    ShowSelection(combo, state);
    NotifyParent(combo, CBN_SELCHANGE);
}

void Paint(HWND combo, ComboState& state) {
    PaintControl(combo, [&](HDC dc, const RECT& client) {
        RECT box = client;
        FillRect(dc, &box, ParentBrush(combo, dc, WM_CTLCOLORLISTBOX, WindowBrush()));
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        const int buttonWidth = std::min<int>(box.bottom - box.top, box.right - box.left);
        RECT button{box.right - buttonWidth, box.top, box.right, box.bottom};
        FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &button, state.dropdown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const int cx = (button.left + button.right) / 2;
        const int cy = (button.top + button.bottom) / 2;
        for (int row = 0; row < 3; ++row) {
            RECT line{cx - 2 + row, cy - 1 + row, cx + 3 - row, cy + row};
            FillRect(dc, &line, GetSysColorBrush(IsWindowEnabled(combo) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        }
        RECT field{box.left + 1, box.top + 1, button.left - 1, box.bottom - 1};
        if (state.focused && !state.dropdown) {
            FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        SetBkMode(dc, TRANSPARENT);
        std::u16string text = ControlText(combo);
        RECT textRect{field.left + 2, field.top, field.right - 2, field.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (state.focused && !state.dropdown)
            DrawFocusRect(dc, &field);
    });
}

void Key(HWND combo, ComboState& state, WPARAM key) {
    const int current = state.items.Selected();
    if (key == VK_F4) {
        if (state.dropdown)
            Close(combo, state, CBN_SELENDCANCEL);
        else
            Open(combo, state);
    } else if (key == VK_UP) {
        Choose(combo, state, std::max(0, current - 1));
    } else if (key == VK_DOWN) {
        Choose(combo, state, std::min(state.items.Count() - 1, current + 1));
    }
}

bool ItemMessage(HWND combo, ComboState& state, UINT msg, WPARAM wParam, LPARAM lParam,
                 LRESULT* result) {
    const bool sorted = GetWindowLongW(combo, GWL_STYLE) & CBS_SORT;
    if (!state.items.Answer(kComboBoxMessages, msg, wParam, lParam, sorted, result))
        return false;
    if (msg == CB_SETCURSEL || msg == CB_RESETCONTENT || msg == CB_DELETESTRING ||
        msg == CB_INSERTSTRING || msg == CB_ADDSTRING)
        ShowSelection(combo, state);
    if (state.dropdown)
        InvalidateRect(state.dropdown, nullptr, FALSE);
    return true;
}

// --- the open list

HWND ComboOf(HWND dropdown) {
    return reinterpret_cast<HWND>(GetWindowLongPtrW(dropdown, GWLP_USERDATA));
}

void DropdownTap(HWND dropdown, LPARAM lParam, bool up) {
    HWND combo = ComboOf(dropdown);
    if (!IsWindow(combo))
        return;
    ComboState& state = StateOf(combo);
    RECT client;
    GetClientRect(dropdown, &client);
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool inside = PtInRect(&client, point);
    if (!inside) {
        if (!up)
            Close(combo, state, CBN_SELENDCANCEL);
        return;
    }
    if (!up)
        return;
    const int index = state.items.Top() + point.y / ItemHeight(combo);
    if (!state.items.Valid(index))
        return;
    Choose(combo, state, index);
    Close(combo, state, CBN_SELENDOK);
}

}  // namespace

LRESULT CALLBACK ComboListProc(HWND dropdown, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(dropdown, msg, wParam, lParam, &result))
        return result;
    switch (msg) {
        case WM_PAINT: {
            HWND combo = ComboOf(dropdown);
            PaintControl(dropdown, [&](HDC dc, const RECT& client) {
                FillRect(dc, &client, WindowBrush());
                if (IsWindow(combo))
                    PaintRows(dc, client, StateOf(combo).items, ItemHeight(combo), false);
            });
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: DropdownTap(dropdown, lParam, false); return 0;
        case WM_LBUTTONUP: DropdownTap(dropdown, lParam, true); return 0;
        case WM_CAPTURECHANGED: {
            // Another window took the touch: the list closes as after a tap outside.
            HWND combo = ComboOf(dropdown);
            if (IsWindow(combo) && StateOf(combo).dropdown == dropdown &&
                reinterpret_cast<HWND>(lParam) != dropdown)
                PostMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(dropdown, msg, wParam, lParam);
}

LRESULT CALLBACK ComboBoxProc(HWND combo, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(combo, msg, wParam, lParam, &result)) {
        if (msg == WM_SETFONT)
            FitBox(combo);
        return result;
    }
    if (msg == WM_NCDESTROY) {
        auto* state = reinterpret_cast<ComboState*>(SetWindowLongPtrW(combo, kStateSlot, 0));
        if (state && state->dropdown)
            DestroyWindow(state->dropdown);
        delete state;
        return DefWindowProcW(combo, msg, wParam, lParam);
    }
    ComboState& state = StateOf(combo);
    if (ItemMessage(combo, state, msg, wParam, lParam, &result))
        return result;
    switch (msg) {
        case WM_CREATE:
            state.madeHeight = reinterpret_cast<const CREATESTRUCTW*>(lParam)->cy;
            FitBox(combo);
            return 0;
        case WM_PAINT: Paint(combo, state); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(combo);
            if (state.dropdown)
                Close(combo, state, CBN_SELENDCANCEL);
            else
                Open(combo, state);
            return 0;
        case WM_KEYDOWN: Key(combo, state, wParam); return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            state.focused = msg == WM_SETFOCUS;
            if (!state.focused)
                Close(combo, state, CBN_SELENDCANCEL);
            InvalidateRect(combo, nullptr, FALSE);
            NotifyParent(combo, state.focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
            return 0;
        case WM_ENABLE: InvalidateRect(combo, nullptr, FALSE); return 0;
        case CB_SHOWDROPDOWN:
            if (wParam)
                Open(combo, state);
            else
                Close(combo, state, CBN_SELENDCANCEL);
            return TRUE;
        case CB_GETDROPPEDSTATE: return state.dropdown != nullptr;
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        default: break;
    }
    return DefWindowProcW(combo, msg, wParam, lParam);
}

}  // namespace nemar::dialogs
