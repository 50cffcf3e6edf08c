// LISTBOX: one selection at a time, rows of one line in the control's font, the LB_ item
// messages, a tap or the arrow keys to select (LBN_SELCHANGE under LBS_NOTIFY), a double tap
// for LBN_DBLCLK, LBN_SETFOCUS and LBN_KILLFOCUS, and its own vertical scroll bar under
// WS_VSCROLL. Rows are never cut to a whole number (the programs ask for no integral height).
#include "control_look.h"
#include "item_list.h"
#include "standard_controls.h"

#include <nemar/dialog_api.h>

#include <algorithm>

namespace nemar::dialogs {
namespace {

// Runs a list box window on top of ItemList: the window procedure offers each message first to the
// font handling, then to the shared item messages, and then to its own switch. Taps and keys are
// turned into a row index and meet in Choose, which selects, scrolls and notifies. Changes to
// content or size end in Refresh, which brings the top row and the scroll bar back in line before
// repainting. The row height in the state is the divisor for hit testing and paging, so StateOf
// measures it before anything else uses it.
struct ListBoxState {
    ItemList items;
    int rowHeight = 0;
    bool focused = false;
};

ListBoxState& StateOf(HWND list) {
    ListBoxState& state = ControlState<ListBoxState>(list);
    // Zero means not measured yet. ItemHeight gives at least 1, so callers that take the state
    // from here can divide by rowHeight.
    if (state.rowHeight == 0)
        state.rowHeight = ItemHeight(list);
    return state;
}

LONG Style(HWND list) {
    return GetWindowLongW(list, GWL_STYLE);
}

int VisibleRows(HWND list, const ListBoxState& state) {
    RECT client;
    GetClientRect(list, &client);
    // Counts whole rows only: a client height of 50 with 16-pixel rows gives 3, although a strip
    // of a fourth row is painted. Reveal therefore scrolls a partly shown row fully into view.
    return std::max(1, static_cast<int>(client.bottom - client.top) / state.rowHeight);
}

void Refresh(HWND list, ListBoxState& state) {
    const int rows = VisibleRows(list, state);
    // The item count or the window height may have changed since the top was set, so it is clamped
    // again before it goes to the scroll bar.
    state.items.SetTop(state.items.Top(), rows);
    if (Style(list) & WS_VSCROLL) {
        // The range and page give the same last position as SetTop. With 10 items and 4 rows the
        // range ends at 9, and the bar stops at 9 - 4 + 1 = 6, which is 10 - 4.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                        std::max(0, state.items.Count() - 1), static_cast<UINT>(rows),
                        state.items.Top(), 0};
        if (Style(list) & LBS_DISABLENOSCROLL)
            info.fMask |= SIF_DISABLENOSCROLL;
        SetScrollInfo(list, SB_VERT, &info, TRUE);
    }
    InvalidateRect(list, nullptr, FALSE);
}

// A user's choice of row: selects it and, when it changed, tells the parent.
void Choose(HWND list, ListBoxState& state, int index) {
    if (!state.items.Valid(index))
        return;
    // Compared before Select overwrites the old selection. Choosing the selected row again still
    // scrolls it into view but sends no LBN_SELCHANGE.
    const bool changed = index != state.items.Selected();
    state.items.Select(index);
    state.items.Reveal(index, VisibleRows(list, state));
    Refresh(list, state);
    // The parent is told last, when the selection, the scroll position and the bar already agree,
    // so its handler can query the list.
    if (changed && (Style(list) & LBS_NOTIFY))
        NotifyParent(list, LBN_SELCHANGE);
}

int RowAt(const ListBoxState& state, int y) {
    // Division rounds toward zero, so without this test a y of -5 would count as the top row.
    if (y < 0)
        return -1;
    const int index = state.items.Top() + y / state.rowHeight;
    return state.items.Valid(index) ? index : -1;
}

void Tap(HWND list, ListBoxState& state, LPARAM lParam, bool doubleTap) {
    SetFocus(list);
    const int index = RowAt(state, GET_Y_LPARAM(lParam));
    // A tap below the last item gives -1, which Choose ignores, so the old selection stays. On a
    // double tap LBN_SELCHANGE, if due, comes before LBN_DBLCLK.
    Choose(list, state, index);
    if (doubleTap && index >= 0 && (Style(list) & LBS_NOTIFY))
        NotifyParent(list, LBN_DBLCLK);
}

void Key(HWND list, ListBoxState& state, WPARAM key) {
    const int current = state.items.Selected();
    const int last = state.items.Count() - 1;
    const int page = VisibleRows(list, state);
    struct Move {
        WPARAM key;
        int target;
    };
    // Targets are clamped to the list ends. With no selection current is -1, so both Up and Down
    // go to row 0. In an empty list last is -1 and the targets are 0 or -1, which Choose rejects.
    const Move kMoves[] = {
        {VK_UP, std::max(0, current - 1)},     {VK_DOWN, std::min(last, current + 1)},
        {VK_PRIOR, std::max(0, current - page)}, {VK_NEXT, std::min(last, current + page)},
        {VK_HOME, 0},                           {VK_END, last},
    };
    for (const Move& move : kMoves)
        if (move.key == key)
            Choose(list, state, move.target);
}

void Scroll(HWND list, ListBoxState& state, WPARAM wParam) {
    const int page = VisibleRows(list, state);
    const std::optional<int> top = ScrollTarget(state.items.Top(), LOWORD(wParam), 1, page,
                                                HIWORD(wParam), state.items.Count());
    if (!top)
        return;
    state.items.SetTop(*top, page);
    Refresh(list, state);
}

void Paint(HWND list, ListBoxState& state) {
    PaintControl(list, [&](HDC dc, const RECT& client) {
        FillRect(dc, &client, ParentBrush(list, dc, WM_CTLCOLORLISTBOX, WindowBrush()));
        PaintRows(dc, client, state.items, state.rowHeight, state.focused);
    });
}

// The item messages, and a refresh after those that change what shows.
bool ItemMessage(HWND list, ListBoxState& state, UINT msg, WPARAM wParam, LPARAM lParam,
                 LRESULT* result) {
    // LBS_SORT is read from the window for each message and matters only to LB_ADDSTRING;
    // LB_INSERTSTRING keeps the place it was given.
    if (!state.items.Answer(kListBoxMessages, msg, wParam, lParam, Style(list) & LBS_SORT, result))
        return false;
    // Selecting by message scrolls to the row but sends no LBN_SELCHANGE, unlike Choose. After a
    // cleared selection Reveal gets -1 and does nothing.
    if (msg == LB_SETCURSEL)
        state.items.Reveal(state.items.Selected(), VisibleRows(list, state));
    if (msg != LB_GETCURSEL && msg != LB_GETTEXT && msg != LB_GETTEXTLEN && msg != LB_GETCOUNT &&
        msg != LB_GETITEMDATA && msg != LB_FINDSTRINGEXACT)
        Refresh(list, state);
    return true;
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(list, msg, wParam, lParam, &result)) {
        if (msg == WM_SETFONT) {
            // Rows follow the new font, so the height is measured again before Refresh works out
            // how many fit.
            StateOf(list).rowHeight = ItemHeight(list);
            Refresh(list, StateOf(list));
        }
        return result;
    }
    // Handled before the state is fetched below, so this call does not use a reference to state it
    // has just freed.
    if (msg == WM_NCDESTROY) {
        FreeControlState<ListBoxState>(list);
        return DefWindowProcW(list, msg, wParam, lParam);
    }
    ListBoxState& state = StateOf(list);
    if (ItemMessage(list, state, msg, wParam, lParam, &result))
        return result;
    switch (msg) {
        case WM_CREATE: Refresh(list, state); return 0;
        case WM_SIZE: Refresh(list, state); return 0;
        case WM_PAINT: Paint(list, state); return 0;
        // Paint fills the whole client area itself; answering 1 skips a separate erase that would
        // flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: Tap(list, state, lParam, false); return 0;
        case WM_LBUTTONDBLCLK: Tap(list, state, lParam, true); return 0;
        case WM_KEYDOWN: Key(list, state, wParam); return 0;
        case WM_VSCROLL: Scroll(list, state, wParam); return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            state.focused = msg == WM_SETFOCUS;
            InvalidateRect(list, nullptr, FALSE);
            NotifyParent(list, state.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
            return 0;
        case LB_GETTOPINDEX: return state.items.Top();
        case LB_SETTOPINDEX:
            if (!state.items.Valid(static_cast<int>(wParam)))
                return LB_ERR;
            state.items.SetTop(static_cast<int>(wParam), VisibleRows(list, state));
            Refresh(list, state);
            return 0;
        case LB_GETITEMHEIGHT: return state.rowHeight;
        // Inside a dialog the arrow keys would otherwise move the focus between controls and not
        // reach Key.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default: break;
    }
    return DefWindowProcW(list, msg, wParam, lParam);
}

}  // namespace nemar::dialogs
