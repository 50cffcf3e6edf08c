// SysListView32 in report view: the LVM_ messages over rows, columns (held by the header child)
// and colours, row selection by touch and keys with LVN_ITEMCHANGED, NM_CLICK and NM_DBLCLK to
// the parent, and the header's notices handed on to the parent.
#include "control_look.h"
#include "item_list.h"
#include "list_view_state.h"
#include "standard_controls.h"

#include <algorithm>

namespace nemar::dialogs {
namespace {

// Runs a report list view whose rows live in ListViewState while its columns live in a child
// header window. ListViewProc passes list view messages down a chain, RowMessage, LookMessage,
// then ColumnMessage, where -2 means that a handler does not know the message. Input goes through
// Tap and Key to SelectRow, and SetRowState is where state bits change and the parent hears of it.
// After a change to rows or size, Changed clamps the top row and updates the scroll bar; after a
// change to columns or horizontal offset, PlaceHeader moves the header. Row height must be set
// before either layout step, since the header height and page size derive from it.
constexpr int kLineScrollX = 8;  // pixels per WM_HSCROLL line

// Returns the parent's answer, or 0 without a parent. The header must be the first member of the
// larger notice structures, since the parent casts this pointer back to the type that the code
// implies.
LRESULT SendNotify(HWND list, NMHDR* header) {
    HWND parent = GetParent(list);
    return parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header))
                  : 0;
}

NMHDR HeaderOf(HWND list, UINT code) {
    return {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), code};
}

bool ValidRow(const ListViewState& state, int index) {
    return index >= 0 && index < static_cast<int>(state.rows.size());
}

// The top row is clamped even when the window has no scroll bar, because painting and hit testing
// use it too. With 30 rows and 8 per page the top can be at most 22. RowsPerPage may give 0, hence
// the minimum of 1.
void SyncScrollBar(HWND list, ListViewState& state) {
    const int rows = RowsPerPage(list, state);
    state.top = std::clamp(state.top, 0,
                           std::max(0, static_cast<int>(state.rows.size()) - std::max(1, rows)));
    if (!(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL))
        return;
    // SIF_DISABLENOSCROLL greys the bar when all rows fit and keeps it in place, so the client
    // width does not change as rows come and go.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                    0, std::max(0, static_cast<int>(state.rows.size()) - 1),
                    static_cast<UINT>(std::max(1, rows)), state.top, 0};
    SetScrollInfo(list, SB_VERT, &info, TRUE);
}

void Changed(HWND list, ListViewState& state) {
    SyncScrollBar(list, state);
    InvalidateRect(list, nullptr, FALSE);
}

// Sets a row's state bits, telling the parent of the change (LVN_ITEMCHANGED).
void SetRowState(HWND list, ListViewState& state, int index, UINT bits, UINT mask) {
    ListViewRow& row = state.rows[static_cast<std::size_t>(index)];
    const UINT old = row.state;
    row.state = (row.state & ~mask) | (bits & mask);
    // No change means no notice, so setting a state twice tells the parent once.
    if (row.state == old)
        return;
    NMLISTVIEW nm{};
    nm.hdr = HeaderOf(list, LVN_ITEMCHANGED);
    nm.iItem = index;
    // Both fields carry the whole state, not just the bits that differ, so the parent compares
    // them to see what changed.
    nm.uNewState = row.state;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = row.param;
    // The parent may add or delete rows while it handles this, so `row` must not be used after the
    // call.
    SendNotify(list, &nm.hdr);
    InvalidateRect(list, nullptr, FALSE);
}

// One selected row at a time: selecting a row clears the others (LVS_SINGLESEL is how the
// programs make every list view).
void SelectRow(HWND list, ListViewState& state, int index) {
    // The others are cleared before the new row is set, so the parent hears of the deselection
    // first. The row count is read anew on each pass and the index is tested after the loop,
    // because the notices sent from here can lead the parent to change the rows. An invalid index
    // such as -1 just clears the selection.
    for (int i = 0; i < static_cast<int>(state.rows.size()); ++i)
        if (i != index && (state.rows[static_cast<std::size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)))
            SetRowState(list, state, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (ValidRow(state, index))
        SetRowState(list, state, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Scrolls by the least amount. With 5 rows shown from top 0, index 7 gives top 7 - 5 + 1 = 3, so
// it becomes the bottom row; a row above the top becomes the top row.
void EnsureVisible(HWND list, ListViewState& state, int index) {
    if (!ValidRow(state, index))
        return;
    const int rows = std::max(1, RowsPerPage(list, state));
    if (index < state.top)
        state.top = index;
    else if (index >= state.top + rows)
        state.top = index - rows + 1;
    Changed(list, state);
}

int RowAt(HWND list, const ListViewState& state, POINT point) {
    RECT area = RowsArea(list, state);
    // Points over the header are outside the rows area and give no row. The height test also keeps
    // the division below from running before a row height is set.
    if (point.y < area.top || point.y >= area.bottom || state.rowHeight <= 0)
        return -1;
    // With top 10, area.top 24, 20-pixel rows and y 70, the offset is 46 / 20 = 2, which gives row
    // 12.
    const int index = state.top + (point.y - area.top) / state.rowHeight;
    return ValidRow(state, index) ? index : -1;
}

int SubItemAt(const ListViewState& state, int x) {
    // Spans are in client coordinates and carry their own subitem, so the result is the text index
    // of the column under x and not its place on screen. Each span includes its left edge but not
    // its right, so neighbours do not overlap.
    for (const ColumnSpan& span : ColumnSpans(state))
        if (x >= span.left && x < span.right)
            return span.subItem;
    return -1;
}

// Serves single and double taps, which differ only in the notice code. A tap on empty space leaves
// the selection alone but still notifies the parent, with item -1.
void Tap(HWND list, ListViewState& state, LPARAM lParam, UINT code) {
    SetFocus(list);
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int index = RowAt(list, state, point);
    if (index >= 0)
        SelectRow(list, state, index);
    NMITEMACTIVATE nm{};
    nm.hdr = HeaderOf(list, code);
    nm.iItem = index;
    // To the right of the last column SubItemAt gives -1, which is reported as subitem 0 while a
    // row was hit; only a miss reports -1.
    nm.iSubItem = index >= 0 ? std::max(0, SubItemAt(state, point.x)) : -1;
    nm.ptAction = point;
    if (index >= 0)
        nm.lParam = state.rows[static_cast<std::size_t>(index)].param;
    SendNotify(list, &nm.hdr);
}

void Key(HWND list, ListViewState& state, WPARAM key) {
    // The selection is not stored apart from the rows, so it is looked up in their state bits. If
    // several rows are selected, the last one counts as current.
    int current = -1;
    for (int i = 0; i < static_cast<int>(state.rows.size()); ++i)
        if (state.rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED)
            current = i;
    const int last = static_cast<int>(state.rows.size()) - 1;
    const int page = std::max(1, RowsPerPage(list, state));
    int next = current;
    // With no selection current is -1, so Up and Down both lead to row 0. In an empty list last is
    // -1, and a target of 0 fails the validity test below.
    switch (key) {
        case VK_UP: next = std::max(0, current - 1); break;
        case VK_DOWN: next = std::min(last, current + 1); break;
        case VK_PRIOR: next = std::max(0, current - page); break;
        case VK_NEXT: next = std::min(last, current + page); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = last; break;
        default: return;
    }
    // At either end the target equals the current row, so holding an arrow key there sends no
    // notices.
    if (next != current && ValidRow(state, next)) {
        SelectRow(list, state, next);
        EnsureVisible(list, state, next);
    }
}

void VerticalScroll(HWND list, ListViewState& state, WPARAM wParam) {
    // The thumb position is read from the scroll bar because the message itself carries only 16
    // bits of it, too few for more than 65535 rows.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS};
    GetScrollInfo(list, SB_VERT, &info);
    const int page = std::max(1, RowsPerPage(list, state));
    // When ScrollTarget gives no position the top stays as it was. Changed then clamps the result
    // to the last full page.
    state.top = ScrollTarget(state.top, LOWORD(wParam), 1, page, info.nTrackPos,
                             static_cast<int>(state.rows.size()))
                    .value_or(state.top);
    Changed(list, state);
}

void PlaceHeader(HWND list, ListViewState& state) {
    RECT client;
    GetClientRect(list, &client);
    const int height = HeaderHeight(list, state);
    int total = 0;
    // Adding scrollX back turns client positions into unscrolled ones, and the largest right edge
    // is the width of all columns. Taking the maximum keeps this independent of the order of the
    // spans.
    for (const ColumnSpan& span : ColumnSpans(state))
        total = std::max(total, span.right + state.scrollX);
    // The header slides left with the rows and is widened by the same amount, so it still reaches
    // the right edge. With scrollX 40, columns 300 wide and a client 200 wide, it starts at -40,
    // is 340 wide and ends at 300.
    MoveWindow(state.header, -state.scrollX, 0,
               std::max<int>(total, client.right) + state.scrollX, height, TRUE);
    // A height of 0 comes from LVS_NOCOLUMNHEADER. SW_SHOWNA shows the header without activating
    // it.
    ShowWindow(state.header, height > 0 ? SW_SHOWNA : SW_HIDE);
}

void HorizontalScroll(HWND list, ListViewState& state, WPARAM wParam) {
    RECT client;
    GetClientRect(list, &client);
    int total = 0;
    for (const ColumnSpan& span : ColumnSpans(state))
        total = std::max(total, span.right + state.scrollX);
    // The furthest offset puts the last column's right edge at the client's right edge: 500 pixels
    // of columns in a 200-pixel client stop at 300. If the columns fit, the limit is 0.
    const int last = std::max(0, total - static_cast<int>(client.right));
    // The clamp also covers the case with no new position, so an offset left too large by narrower
    // columns or a wider window is pulled back on the next scroll message.
    state.scrollX = std::clamp(ScrollTarget(state.scrollX, LOWORD(wParam), kLineScrollX,
                                            client.right, HIWORD(wParam), last)
                                   .value_or(state.scrollX),
                               0, last);
    PlaceHeader(list, state);
    InvalidateRect(list, nullptr, FALSE);
}

// Translates the column into a header item, copying only fields the caller's mask marks as filled.
// The answer is the header's own, the new column's index or -1.
LRESULT InsertColumn(HWND list, ListViewState& state, int index, const LVCOLUMNW* column) {
    if (!column)
        return -1;
    HDITEMW item{};
    item.mask = HDI_LPARAM | HDI_FORMAT;
    // The header item's lParam holds the subitem, which ties the column to its text in each row
    // even after columns are dragged into another order. Without LVCF_SUBITEM the insertion index
    // is used.
    item.lParam = (column->mask & LVCF_SUBITEM) ? column->iSubItem : index;
    item.fmt = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
    if (column->mask & LVCF_WIDTH) {
        item.mask |= HDI_WIDTH;
        item.cxy = column->cx;
    }
    if (column->mask & LVCF_TEXT) {
        item.mask |= HDI_TEXT;
        item.pszText = column->pszText;
    }
    LRESULT at = SendMessageW(state.header, HDM_INSERTITEMW, static_cast<WPARAM>(index),
                              reinterpret_cast<LPARAM>(&item));
    PlaceHeader(list, state);
    InvalidateRect(list, nullptr, FALSE);
    return at;
}

// Last in the message chain, so a message that is unknown here too answers FALSE. Changes fall out
// of the switch to the layout and repaint at the end, while reads return directly.
LRESULT ColumnMessage(HWND list, ListViewState& state, UINT msg, int index, LPARAM lParam) {
    HDITEMW item{};
    switch (msg) {
        case LVM_DELETECOLUMN:
            if (!SendMessageW(state.header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0))
                return FALSE;
            break;
        // The item starts zeroed, so a width that the header does not fill in reads as 0.
        case LVM_GETCOLUMNWIDTH:
            item.mask = HDI_WIDTH;
            SendMessageW(state.header, HDM_GETITEMW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
            return item.cxy;
        case LVM_SETCOLUMNWIDTH:
            item.mask = HDI_WIDTH;
            item.cxy = static_cast<int>(static_cast<short>(LOWORD(lParam)));
            if (!SendMessageW(state.header, HDM_SETITEMW, static_cast<WPARAM>(index),
                              reinterpret_cast<LPARAM>(&item)))
                return FALSE;
            break;
        case LVM_GETCOLUMNW:
        case LVM_SETCOLUMNW: {
            auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
            if (!column)
                return FALSE;
            // Get and set share this translation of mask bits and fields; only the header message
            // differs. For a get, pszText and cchTextMax hand the caller's own buffer to the
            // header.
            item.mask = ((column->mask & LVCF_WIDTH) ? HDI_WIDTH : 0) |
                        ((column->mask & LVCF_TEXT) ? HDI_TEXT : 0) |
                        ((column->mask & LVCF_FMT) ? HDI_FORMAT : 0) |
                        ((column->mask & LVCF_SUBITEM) ? HDI_LPARAM : 0);
            item.cxy = column->cx;
            item.pszText = column->pszText;
            item.cchTextMax = column->cchTextMax;
            item.fmt = column->fmt;
            item.lParam = column->iSubItem;
            const UINT hdm = msg == LVM_GETCOLUMNW ? HDM_GETITEMW : HDM_SETITEMW;
            if (!SendMessageW(state.header, hdm, static_cast<WPARAM>(index),
                              reinterpret_cast<LPARAM>(&item)))
                return FALSE;
            // The item was loaded from the caller's structure, so a field that was not asked for,
            // and that the header leaves alone, is written back with its old value.
            if (msg == LVM_GETCOLUMNW) {
                column->cx = item.cxy;
                column->fmt = item.fmt;
                column->iSubItem = static_cast<int>(item.lParam);
                return TRUE;
            }
            break;
        }
        default: return FALSE;
    }
    PlaceHeader(list, state);
    InvalidateRect(list, nullptr, FALSE);
    return TRUE;
}

void SetText(ListViewRow& row, int subItem, const WCHAR* text) {
    // A request for text by callback stores nothing and leaves the current text in place.
    if (subItem < 0 || text == LPSTR_TEXTCALLBACKW)
        return;
    // Texts grow on demand: setting subitem 3 on a row with one text makes four, with 1 and 2
    // empty. A row may thus hold fewer texts than there are columns, and readers must check the
    // size.
    if (row.texts.size() <= static_cast<std::size_t>(subItem))
        row.texts.resize(static_cast<std::size_t>(subItem) + 1);
    // A null text clears the cell.
    row.texts[static_cast<std::size_t>(subItem)] = text ? text : u"";
}

LRESULT InsertItem(HWND list, ListViewState& state, const LVITEMW* item) {
    // A row is created through its first column only; the other texts are set afterwards on the
    // existing row.
    if (!item || item->iSubItem != 0)
        return -1;
    // An index past the end appends, so a very large value is a usable way to add at the end. The
    // answer is the index really used.
    const int index = std::clamp(item->iItem, 0, static_cast<int>(state.rows.size()));
    ListViewRow row;
    if (item->mask & LVIF_TEXT)
        SetText(row, 0, item->pszText);
    if (item->mask & LVIF_PARAM)
        row.param = item->lParam;
    state.rows.insert(state.rows.begin() + index, std::move(row));
    // State is applied only once the row is in the vector, because SetRowState addresses rows by
    // index and its notice should name a row the parent can query.
    if (item->mask & LVIF_STATE)
        SetRowState(list, state, index, item->state, item->stateMask);
    Changed(list, state);
    return index;
}

// With textOnly set the mask is ignored and the row comes from the message's wParam; otherwise the
// mask picks the fields and the row is item->iItem.
LRESULT SetItem(HWND list, ListViewState& state, const LVITEMW* item, bool textOnly, int index) {
    if (!item || !ValidRow(state, index))
        return FALSE;
    ListViewRow& row = state.rows[static_cast<std::size_t>(index)];
    if (textOnly || (item->mask & LVIF_TEXT))
        SetText(row, item->iSubItem, item->pszText);
    // Data and state belong to the whole row, so they are taken only when the item addresses
    // subitem 0.
    if (!textOnly && (item->mask & LVIF_PARAM) && item->iSubItem == 0)
        row.param = item->lParam;
    if (!textOnly && (item->mask & LVIF_STATE) && item->iSubItem == 0)
        SetRowState(list, state, index, item->state, item->stateMask);
    InvalidateRect(list, nullptr, FALSE);
    return TRUE;
}

// Answers the number of characters copied for a text request, and TRUE or FALSE for a full item. A
// missing row gives 0 either way.
LRESULT GetItem(const ListViewState& state, LVITEMW* item, bool textOnly, int index) {
    if (!item || !ValidRow(state, index))
        return textOnly ? 0 : FALSE;
    const ListViewRow& row = state.rows[static_cast<std::size_t>(index)];
    LRESULT copied = 0;
    if ((textOnly || (item->mask & LVIF_TEXT)) && item->pszText && item->cchTextMax > 0) {
        const auto sub = static_cast<std::size_t>(std::max(0, item->iSubItem));
        // A subitem beyond the stored texts reads as empty. The conditional yields a temporary
        // string, which the const reference keeps alive until the end of the block.
        const std::u16string& text = sub < row.texts.size() ? row.texts[sub] : u"";
        // One place is kept for the terminator: a text of 10 characters with cchTextMax 6 copies 5
        // and writes the zero at index 5. The test for cchTextMax above 0 keeps the subtraction
        // from going negative.
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::copy_n(text.begin(), n, item->pszText);
        item->pszText[n] = 0;
        copied = static_cast<LRESULT>(n);
    }
    if (textOnly)
        return copied;
    if (item->mask & LVIF_PARAM)
        item->lParam = row.param;
    // Only the bits asked for in stateMask are reported.
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    return TRUE;
}

LRESULT NextItem(const ListViewState& state, int start, UINT flags) {
    // The search begins after start, so -1 covers the list from row 0, and passing each answer
    // back in walks all matches. It does not wrap.
    for (int i = std::max(0, start + 1); i < static_cast<int>(state.rows.size()); ++i) {
        const UINT bits = state.rows[static_cast<std::size_t>(i)].state;
        // The two tests add up: with both flags a row must be selected and focused. With neither
        // flag the next row matches.
        if ((flags & LVNI_SELECTED) && !(bits & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(bits & LVIS_FOCUSED))
            continue;
        return i;
    }
    return -1;
}

LRESULT ItemRect(HWND list, const ListViewState& state, int index, RECT* rect) {
    if (!rect || !ValidRow(state, index))
        return FALSE;
    RECT area = RowsArea(list, state);
    const std::vector<ColumnSpan> spans = ColumnSpans(state);
    // The row need not be on screen. With area.top 24, top 5 and 20-pixel rows, row 3 gives y = 24
    // - 40 = -16.
    const int y = area.top + (index - state.top) * state.rowHeight;
    *rect = {spans.empty() ? 0 : spans.front().left, y, spans.empty() ? area.right : spans.back().right,
             y + state.rowHeight};
    return TRUE;
}

LRESULT HitTest(HWND list, const ListViewState& state, LVHITTESTINFO* info) {
    if (!info)
        return -1;
    info->iItem = RowAt(list, state, info->pt);
    // As in Tap, a point beside the columns but on a row counts as subitem 0. A miss also reports
    // subitem 0, so callers must look at iItem or the flags.
    info->iSubItem = info->iItem >= 0 ? std::max(0, SubItemAt(state, info->pt.x)) : 0;
    info->flags = info->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    return info->iItem;
}

void Create(HWND list, ListViewState& state) {
    state.background = GetSysColor(COLOR_WINDOW);
    state.textColor = GetSysColor(COLOR_WINDOWTEXT);
    // Created without WS_VISIBLE and with no size; PlaceHeader gives it a place and decides
    // whether it shows.
    DWORD headerStyle = WS_CHILD | HDS_HORZ;
    state.header = CreateWindowExW(0, WC_HEADERW, nullptr, headerStyle, 0, 0, 0, 0, list, nullptr,
                                   nullptr, nullptr);
    // Set before PlaceHeader, which derives the header height from it. A text height of 16 gives
    // 18 from ItemHeight, 20 per row here and 24 for the header.
    state.rowHeight = ItemHeight(list) + 2;
    PlaceHeader(list, state);
}

// The header's notices reach the list view first: it follows the new widths and order, then
// the parent hears them too, as from the header.
LRESULT HeaderNotice(HWND list, ListViewState& state, LPARAM lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Only notices from the list's own header are handled; others get 0.
    if (!header || header->hwndFrom != state.header)
        return 0;
    // The parent is told before the list lays itself out again, and its answer is what goes back
    // to the header. hwndFrom is left untouched, so the parent can tell these notices from the
    // list's own.
    LRESULT answer = SendNotify(list, header);
    // These codes may mean new widths or a new order, which change the total width and each cell's
    // place.
    if (header->code == HDN_TRACKW || header->code == HDN_ITEMCHANGEDW ||
        header->code == HDN_ENDTRACKW || header->code == HDN_ENDDRAG) {
        PlaceHeader(list, state);
        InvalidateRect(list, nullptr, FALSE);
    }
    // A header click is also reported as the list's own LVN_COLUMNCLICK. It concerns no row, hence
    // item -1; iSubItem is the header item's index.
    if (header->code == HDN_ITEMCLICKW) {
        NMLISTVIEW nm{};
        nm.hdr = HeaderOf(list, LVN_COLUMNCLICK);
        nm.iItem = -1;
        nm.iSubItem = reinterpret_cast<NMHEADERW*>(lParam)->iItem;
        SendNotify(list, &nm.hdr);
    }
    return answer;
}

// Answers -2 for a message it does not know. The marker cannot be -1 or 0, since both are real
// answers here, such as no further item or a failed call.
LRESULT RowMessage(HWND list, ListViewState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
        case LVM_GETITEMCOUNT: return static_cast<LRESULT>(state.rows.size());
        case LVM_INSERTITEMW: return InsertItem(list, state, reinterpret_cast<LVITEMW*>(lParam));
        case LVM_SETITEMW: {
            auto* item = reinterpret_cast<LVITEMW*>(lParam);
            return SetItem(list, state, item, false, item ? item->iItem : -1);
        }
        case LVM_SETITEMTEXTW:
            return SetItem(list, state, reinterpret_cast<LVITEMW*>(lParam), true, index);
        case LVM_GETITEMW: {
            auto* item = reinterpret_cast<LVITEMW*>(lParam);
            return GetItem(state, item, false, item ? item->iItem : -1);
        }
        case LVM_GETITEMTEXTW:
            return GetItem(state, reinterpret_cast<LVITEMW*>(lParam), true, index);
        case LVM_DELETEITEM:
            if (!ValidRow(state, index))
                return FALSE;
            state.rows.erase(state.rows.begin() + index);
            // The scroll position may now lie past the last full page; Changed clamps it. The
            // deleted row's selection goes with it, as the bits are stored in the row.
            Changed(list, state);
            return TRUE;
        case LVM_DELETEALLITEMS:
            state.rows.clear();
            state.top = 0;
            Changed(list, state);
            return TRUE;
        case LVM_SETITEMSTATE: {
            auto* item = reinterpret_cast<LVITEMW*>(lParam);
            if (!item)
                return FALSE;
            // Index -1 applies the change to each row, with a notice for each one that really
            // changes.
            if (index == -1) {
                for (int i = 0; i < static_cast<int>(state.rows.size()); ++i)
                    SetRowState(list, state, i, item->state, item->stateMask);
                return TRUE;
            }
            if (!ValidRow(state, index))
                return FALSE;
            // Selecting goes through SelectRow first so that the other rows are cleared. Clearing
            // a bit, or changing only the focus bit, skips that step.
            if (item->state & item->stateMask & LVIS_SELECTED)
                SelectRow(list, state, index);
            SetRowState(list, state, index, item->state, item->stateMask);
            return TRUE;
        }
        case LVM_GETITEMSTATE:
            return ValidRow(state, index)
                       ? static_cast<LRESULT>(state.rows[static_cast<std::size_t>(index)].state &
                                              static_cast<UINT>(lParam))
                       : 0;
        case LVM_GETNEXTITEM: return NextItem(state, index, static_cast<UINT>(lParam));
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(state.rows.begin(), state.rows.end(),
                                 [](const ListViewRow& r) { return r.state & LVIS_SELECTED; });
        case LVM_ENSUREVISIBLE:
            if (!ValidRow(state, index))
                return FALSE;
            EnsureVisible(list, state, index);
            return TRUE;
        case LVM_GETTOPINDEX: return state.top;
        case LVM_GETCOUNTPERPAGE: return RowsPerPage(list, state);
        case LVM_GETITEMRECT: return ItemRect(list, state, index, reinterpret_cast<RECT*>(lParam));
        case LVM_HITTEST: return HitTest(list, state, reinterpret_cast<LVHITTESTINFO*>(lParam));
        // The vertical distance arrives in pixels but scrolling is by whole rows, so the remainder
        // is dropped: 50 pixels with 20-pixel rows moves 2 rows. The top may leave its range here;
        // Changed clamps it.
        case LVM_SCROLL:
            state.scrollX = std::max(0, state.scrollX + static_cast<int>(wParam));
            if (state.rowHeight > 0)
                state.top += static_cast<int>(lParam) / state.rowHeight;
            PlaceHeader(list, state);
            Changed(list, state);
            return TRUE;
        default: return -2;
    }
}

LRESULT LookMessage(HWND list, ListViewState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Shared by the three colour setters: stores the colour, repaints and answers TRUE.
    auto set = [&](COLORREF& field) {
        field = static_cast<COLORREF>(lParam);
        InvalidateRect(list, nullptr, FALSE);
        return TRUE;
    };
    switch (msg) {
        case LVM_GETBKCOLOR: return state.background;
        case LVM_SETBKCOLOR: return set(state.background);
        case LVM_GETTEXTCOLOR: return state.textColor;
        case LVM_SETTEXTCOLOR: return set(state.textColor);
        case LVM_GETTEXTBKCOLOR: return state.textBackground;
        case LVM_SETTEXTBKCOLOR: return set(state.textBackground);
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return state.exStyle;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD old = state.exStyle;
            // A zero mask means that all bits are replaced. Otherwise only the masked bits change:
            // old 0x30 with mask 0x10 and value 0 gives 0x20.
            const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
            state.exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
            // Column dragging happens in the header window, so LVS_EX_HEADERDRAGDROP has to be
            // mirrored there as HDS_DRAGDROP, and taken away again when the style is cleared.
            LONG headerStyle = GetWindowLongW(state.header, GWL_STYLE);
            SetWindowLongW(state.header, GWL_STYLE,
                           (state.exStyle & LVS_EX_HEADERDRAGDROP) ? headerStyle | HDS_DRAGDROP
                                                                   : headerStyle & ~HDS_DRAGDROP);
            InvalidateRect(list, nullptr, FALSE);
            return old;
        }
        case LVM_GETHEADER: return reinterpret_cast<LRESULT>(state.header);
        default: return -2;
    }
}

}  // namespace

ListViewState& ListViewOf(HWND list) {
    return ControlState<ListViewState>(list);
}

int HeaderHeight(HWND list, const ListViewState& state) {
    if (GetWindowLongW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER)
        return 0;
    // Four pixels more than a row; it follows the font through rowHeight.
    return state.rowHeight + 4;
}

RECT RowsArea(HWND list, const ListViewState& state) {
    RECT client;
    GetClientRect(list, &client);
    // In a window lower than the header the top stops at the bottom edge, which leaves an empty
    // area and not one of negative height.
    client.top = std::min(client.bottom, client.top + HeaderHeight(list, state));
    return client;
}

int RowsPerPage(HWND list, const ListViewState& state) {
    RECT area = RowsArea(list, state);
    // Counts whole rows and may be 0, in a very low window or before the row height is set. Code
    // that pages or scrolls with it raises it to 1.
    return state.rowHeight > 0 ? static_cast<int>(area.bottom - area.top) / state.rowHeight : 0;
}

LRESULT CALLBACK ListViewProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(list, msg, wParam, lParam, &result)) {
        if (msg == WM_SETFONT) {
            ListViewState& state = ListViewOf(list);
            // The header gets the same font. The row height is then measured again before
            // PlaceHeader and Changed, which both compute from it.
            SendMessageW(state.header, WM_SETFONT, wParam, lParam);
            state.rowHeight = ItemHeight(list) + 2;
            PlaceHeader(list, state);
            Changed(list, state);
        }
        return result;
    }
    if (msg == WM_NCDESTROY) {
        FreeControlState<ListViewState>(list);
        return DefWindowProcW(list, msg, wParam, lParam);
    }
    ListViewState& state = ListViewOf(list);
    // Taken out before the chain below, whose last handler has no case for it and would answer
    // FALSE.
    if (msg == LVM_INSERTCOLUMNW)
        return InsertColumn(list, state, static_cast<int>(static_cast<INT_PTR>(wParam)),
                            reinterpret_cast<const LVCOLUMNW*>(lParam));
    if (msg >= LVM_FIRST && msg < LVM_FIRST + 0x100) {
        LRESULT answer = RowMessage(list, state, msg, wParam, lParam);
        // Each later handler runs only if the one before answered -2, so no handler may use that
        // value as a real result.
        if (answer == -2)
            answer = LookMessage(list, state, msg, wParam, lParam);
        if (answer == -2)
            answer = ColumnMessage(list, state, msg, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam);
        return answer;
    }
    switch (msg) {
        case WM_CREATE: Create(list, state); return 0;
        // The header is at least as wide as the client area and the page size depends on the
        // height, so both are worked out again.
        case WM_SIZE: PlaceHeader(list, state); Changed(list, state); return 0;
        case WM_PAINT: PaintListView(list, state); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: Tap(list, state, lParam, NM_CLICK); return 0;
        case WM_LBUTTONDBLCLK: Tap(list, state, lParam, NM_DBLCLK); return 0;
        case WM_KEYDOWN: Key(list, state, wParam); return 0;
        case WM_VSCROLL: VerticalScroll(list, state, wParam); return 0;
        case WM_HSCROLL: HorizontalScroll(list, state, wParam); return 0;
        case WM_NOTIFY: return HeaderNotice(list, state, lParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            state.focused = msg == WM_SETFOCUS;
            NMHDR nm = HeaderOf(list, state.focused ? NM_SETFOCUS : NM_KILLFOCUS);
            SendNotify(list, &nm);
            InvalidateRect(list, nullptr, FALSE);
            return 0;
        }
        // Without this a dialog would use the arrow keys to move the focus, and Key would not see
        // them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        default: break;
    }
    return DefWindowProcW(list, msg, wParam, lParam);
}

}  // namespace nemar::dialogs
