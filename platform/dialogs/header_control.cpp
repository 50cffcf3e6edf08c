// SysHeader32: the row of column titles above a list view. It keeps the columns (title, width,
// format, order) and tells its parent, by WM_NOTIFY, what the user did: a drag of a column's
// right edge changes its width (HDN_TRACK while moving, HDN_ENDTRACK at the lift), a drag of a
// column under HDS_DRAGDROP moves it (HDN_ENDDRAG at the lift, with the new place in iOrder; a
// nonzero answer keeps the old order), a tap is HDN_ITEMCLICK.
#include "control_look.h"
#include "standard_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace nemar::dialogs {
namespace {

// The distance counts on both sides of the edge and includes the limit: with an edge at 80, a
// touch from 75 to 85 takes hold of it.
constexpr int kEdgeGrab = 5;  // a touch this near a column's right edge drags the edge
constexpr int kDragStart = 6;  // a column moves once the finger has gone this far

struct Column {
    std::u16string text;
    int width = 0;
    int fmt = HDF_LEFT;
    LPARAM lParam = 0;
};

// Down goes from None to Track (touch near an edge) or Press (touch on a column's body), and Move
// turns Press into Drag. Up and WM_CAPTURECHANGED return to None.
enum class Gesture { None, Track, Press, Drag };

// `order` holds each index of `columns` exactly once. Insert, Delete and MoveToPlace keep it so,
// and the lookups depend on it: erasing the result of a failed std::find would be undefined
// behaviour.
struct HeaderState {
    std::vector<Column> columns;  // by index
    std::vector<int> order;       // display order: the column index at each place
    Gesture gesture = Gesture::None;
    int column = -1;    // the column the gesture is on
    // Client x of the touch. Track measures the width change from it, Press the distance to
    // kDragStart.
    int startX = 0;
    int startWidth = 0;
    // Written by Move while the gesture is Drag and read by Up at the lift.
    int dropPlace = -1;
};

HeaderState& StateOf(HWND header) {
    return ControlState<HeaderState>(header);
}

// Puts the column at a place of the display order (clamped to the places there are).
void MoveToPlace(HeaderState& state, int column, int place) {
    // The column is taken out first, so `place` counts among the remaining ones and the clamp
    // allows the right end. With order {0,1,2}, moving column 0 to place 2 leaves {1,2}, then
    // inserts at 2 for {1,2,0}.
    state.order.erase(std::find(state.order.begin(), state.order.end(), column));
    const auto at = static_cast<std::ptrdiff_t>(
        std::clamp<int>(place, 0, static_cast<int>(state.order.size())));
    state.order.insert(state.order.begin() + at, column);
}

// The column's left edge, from the places before it.
int LeftOf(const HeaderState& state, int column) {
    int x = 0;
    for (int index : state.order) {
        if (index == column)
            return x;
        x += state.columns[static_cast<std::size_t>(index)].width;
    }
    // An index that is not in the order, such as -1, yields the total width of all columns; Down
    // uses that as the right end of the row.
    return x;
}

// The place (in display order) under x; the last place past the end.
int PlaceAt(const HeaderState& state, int x) {
    int left = 0;
    for (std::size_t place = 0; place < state.order.size(); ++place) {
        left += state.columns[static_cast<std::size_t>(state.order[place])].width;
        // A zero-width column is passed over, because it doesn't move `left`: with widths 50, 0
        // and 30, x = 50 gives place 2. With no columns the result is -1, so a caller that indexes
        // by it must check for an empty order first.
        if (x < left)
            return static_cast<int>(place);
    }
    return static_cast<int>(state.order.size()) - 1;
}

// The column whose right edge is near x, the last such in display order (a zero-width column
// right of another stays reachable); -1.
int EdgeAt(const HeaderState& state, int x) {
    int found = -1;
    int right = 0;
    for (int index : state.order) {
        right += state.columns[static_cast<std::size_t>(index)].width;
        if (std::abs(x - right) <= kEdgeGrab)
            found = index;
    }
    return found;
}

// SendMessageW returns only after the parent has handled the notification, so `nm` and `item` can
// live on the stack and the parent can write its changes into `item`. Without a parent the answer
// is 0, which lets a drop go ahead.
LRESULT Notify(HWND header, UINT code, int column, HDITEMW* item) {
    NMHEADERW nm{};
    nm.hdr = {header, static_cast<UINT_PTR>(GetDlgCtrlID(header)), code};
    nm.iItem = column;
    nm.pitem = item;
    HWND parent = GetParent(header);
    return parent ? SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))
                  : 0;
}

void Paint(HWND header, HeaderState& state) {
    PaintControl(header, [&](HDC dc, const RECT& client) {
        // The whole client area is filled, including the part right of the last column, which is
        // why WM_ERASEBKGND has nothing to do.
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        int x = client.left;
        for (int index : state.order) {
            const Column& column = state.columns[static_cast<std::size_t>(index)];
            RECT cell{x, client.top, x + column.width, client.bottom};
            // Advanced before the zero-width check so that every column counts towards the
            // position of the next, as in LeftOf.
            x += column.width;
            if (column.width <= 0)
                continue;
            DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT);
            RECT text{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
            const UINT align = (column.fmt & HDF_RIGHT)    ? DT_RIGHT
                               : (column.fmt & HDF_CENTER) ? DT_CENTER
                                                           : DT_LEFT;
            DrawTextW(dc, column.text.c_str(), static_cast<int>(column.text.size()), &text,
                      align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    });
}

void Down(HWND header, HeaderState& state, int x) {
    state.startX = x;
    // Edges are tried before bodies, otherwise a touch just inside a column could never resize it.
    // With widths 80 and 60, x = 84 tracks column 0, x = 100 presses column 1, x = 143 tracks
    // column 1 and x = 150 does nothing.
    state.column = EdgeAt(state, x);
    if (state.column >= 0) {
        state.gesture = Gesture::Track;
        state.startWidth = state.columns[static_cast<std::size_t>(state.column)].width;
        HDITEMW item{HDI_WIDTH, state.startWidth};
        Notify(header, HDN_BEGINTRACKW, state.column, &item);
    } else if (!state.order.empty() && x < LeftOf(state, -1)) {
        state.gesture = Gesture::Press;
        state.column = state.order[static_cast<std::size_t>(PlaceAt(state, x))];
    } else {
        state.gesture = Gesture::None;
        return;
    }
    // Capture keeps the moves and the lift coming here when the finger leaves the header.
    SetCapture(header);
}

void Move(HWND header, HeaderState& state, int x) {
    if (state.gesture == Gesture::Track) {
        Column& column = state.columns[static_cast<std::size_t>(state.column)];
        // Computed from the starting width, not added up move by move, so the edge stays with the
        // finger after the width was held at 0. Width 80 touched at 78 becomes 100 at x = 98 and 0
        // at x = -10.
        column.width = std::max(0, state.startWidth + x - state.startX);
        HDITEMW item{HDI_WIDTH, column.width};
        Notify(header, HDN_TRACKW, state.column, &item);
        // Without HDS_DRAGDROP the gesture stays Press however far the finger goes, and the lift
        // still counts as a click.
        InvalidateRect(header, nullptr, FALSE);
    } else if (state.gesture == Gesture::Press && std::abs(x - state.startX) >= kDragStart &&
               (GetWindowLongW(header, GWL_STYLE) & HDS_DRAGDROP)) {
        state.gesture = Gesture::Drag;
        Notify(header, HDN_BEGINDRAG, state.column, nullptr);
    }
    // A separate test, not an else branch, so the move that starts the drag also sets dropPlace; a
    // lift right after it then has a valid place.
    if (state.gesture == Gesture::Drag)
        state.dropPlace = PlaceAt(state, std::max(0, x));
}

void Up(HWND header, HeaderState& state) {
    // Copied and cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and its handler resets the gesture.
    const Gesture gesture = state.gesture;
    state.gesture = Gesture::None;
    if (GetCapture() == header)
        ReleaseCapture();
    const int column = state.column;
    if (gesture == Gesture::Track) {
        HDITEMW item{HDI_WIDTH, state.columns[static_cast<std::size_t>(column)].width};
        Notify(header, HDN_ENDTRACKW, column, &item);
        Notify(header, HDN_ITEMCHANGEDW, column, &item);
    } else if (gesture == Gesture::Drag) {
        HDITEMW item{};
        item.mask = HDI_ORDER;
        item.iOrder = state.dropPlace;
        if (!Notify(header, HDN_ENDDRAG, column, &item)) {
            // The place is read back from the item, so a parent that changes iOrder during
            // HDN_ENDDRAG decides where the column lands.
            MoveToPlace(state, column, item.iOrder);
            InvalidateRect(header, nullptr, FALSE);
            Notify(header, HDN_ITEMCHANGEDW, column, &item);
        }
    } else if (gesture == Gesture::Press) {
        Notify(header, HDN_ITEMCLICKW, column, nullptr);
    }
}

// The text, width, format and data the item's mask names, for HDM_INSERTITEMW and HDM_SETITEMW.
void ApplyItem(Column& column, const HDITEMW& item) {
    // Fields the mask doesn't name keep their value. HDI_ORDER is not handled here, since the
    // order belongs to HeaderState; SetItem applies it.
    if (item.mask & HDI_TEXT)
        column.text = item.pszText ? item.pszText : u"";
    if (item.mask & HDI_WIDTH)
        column.width = std::max(0, item.cxy);
    if (item.mask & HDI_FORMAT)
        column.fmt = item.fmt;
    if (item.mask & HDI_LPARAM)
        column.lParam = item.lParam;
}

LRESULT Insert(HWND header, HeaderState& state, int index, const HDITEMW* item) {
    if (!item)
        return -1;
    // An index out of range is clamped: -1 inserts at the front, a too large one appends.
    index = std::clamp(index, 0, static_cast<int>(state.columns.size()));
    Column column;
    ApplyItem(column, *item);
    state.columns.insert(state.columns.begin() + index, column);
    // Existing indices are shifted before the new one is added, or it would be shifted too.
    // Inserting at 1 into order {1,0} gives {2,0}, then {2,0,1}: the new column is shown last
    // whatever its index.
    for (int& i : state.order)
        if (i >= index)
            ++i;
    state.order.push_back(index);
    InvalidateRect(header, nullptr, FALSE);
    return index;
}

bool Delete(HWND header, HeaderState& state, int index) {
    if (index < 0 || index >= static_cast<int>(state.columns.size()))
        return false;
    state.columns.erase(state.columns.begin() + index);
    state.order.erase(std::find(state.order.begin(), state.order.end(), index));
    // Closes the gap in the numbering: deleting column 1 from order {2,0,1} leaves {2,0},
    // renumbered to {1,0}.
    for (int& i : state.order)
        if (i > index)
            --i;
    InvalidateRect(header, nullptr, FALSE);
    return true;
}

bool GetItem(const HeaderState& state, int index, HDITEMW* item) {
    if (!item || index < 0 || index >= static_cast<int>(state.columns.size()))
        return false;
    const Column& column = state.columns[static_cast<std::size_t>(index)];
    if (item->mask & HDI_WIDTH)
        item->cxy = column.width;
    if (item->mask & HDI_FORMAT)
        item->fmt = column.fmt;
    if (item->mask & HDI_LPARAM)
        item->lParam = column.lParam;
    // The place isn't stored in the column; it is the position of its index in `order`.
    if (item->mask & HDI_ORDER)
        item->iOrder = static_cast<int>(
            std::find(state.order.begin(), state.order.end(), index) - state.order.begin());
    // cchTextMax includes the terminator, so a buffer of 4 receives at most 3 characters and a
    // zero. Without a usable buffer the text is skipped and the call still succeeds.
    if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
        const std::size_t n =
            std::min(column.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::copy_n(column.text.begin(), n, item->pszText);
        item->pszText[n] = 0;
    }
    return true;
}

bool SetItem(HWND header, HeaderState& state, int index, const HDITEMW* item) {
    if (!item || index < 0 || index >= static_cast<int>(state.columns.size()))
        return false;
    ApplyItem(state.columns[static_cast<std::size_t>(index)], *item);
    if (item->mask & HDI_ORDER)
        MoveToPlace(state, index, item->iOrder);
    InvalidateRect(header, nullptr, FALSE);
    return true;
}

LRESULT ItemRect(const HeaderState& state, HWND header, int index, RECT* rect) {
    if (!rect || index < 0 || index >= static_cast<int>(state.columns.size()))
        return FALSE;
    RECT client;
    GetClientRect(header, &client);
    const int left = LeftOf(state, index);
    *rect = {left, 0, left + state.columns[static_cast<std::size_t>(index)].width, client.bottom};
    return TRUE;
}

// The count must match the number of columns exactly; otherwise nothing is written. `out` needs
// room for that many ints.
LRESULT OrderArray(const HeaderState& state, WPARAM count, int* out) {
    if (!out || count != state.order.size())
        return FALSE;
    std::copy(state.order.begin(), state.order.end(), out);
    return TRUE;
}

}  // namespace

LRESULT CALLBACK HeaderProc(HWND header, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(header, msg, wParam, lParam, &result))
        return result;
    // Handled before StateOf, so no reference to the state is held when it is freed.
    if (msg == WM_NCDESTROY) {
        FreeControlState<HeaderState>(header);
        return DefWindowProcW(header, msg, wParam, lParam);
    }
    HeaderState& state = StateOf(header);
    // For the item messages wParam is the column index. The signed cast keeps a passed -1
    // negative, so the range checks can refuse it.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
        case WM_PAINT: Paint(header, state); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: Down(header, state, GET_X_LPARAM(lParam)); return 0;
        case WM_MOUSEMOVE:
            if (state.gesture != Gesture::None)
                Move(header, state, GET_X_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP: Up(header, state); return 0;
        // Also reached through ReleaseCapture in Up. If capture is lost in the middle of a
        // gesture, the later lift finds None and sends nothing.
        case WM_CAPTURECHANGED: state.gesture = Gesture::None; return 0;
        case HDM_GETITEMCOUNT: return static_cast<LRESULT>(state.columns.size());
        case HDM_INSERTITEMW:
            return Insert(header, state, index, reinterpret_cast<const HDITEMW*>(lParam));
        case HDM_DELETEITEM: return Delete(header, state, index);
        case HDM_GETITEMW: return GetItem(state, index, reinterpret_cast<HDITEMW*>(lParam));
        case HDM_SETITEMW:
            return SetItem(header, state, index, reinterpret_cast<const HDITEMW*>(lParam));
        case HDM_GETITEMRECT:
            return ItemRect(state, header, index, reinterpret_cast<RECT*>(lParam));
        case HDM_GETORDERARRAY: return OrderArray(state, wParam, reinterpret_cast<int*>(lParam));
        default: break;
    }
    return DefWindowProcW(header, msg, wParam, lParam);
}

}  // namespace nemar::dialogs
