// Painting of the list view: its background, then each visible row's cells in the header's
// column order, the selected row (or its first cell without LVS_EX_FULLROWSELECT) in the
// highlight colours, and grid lines under LVS_EX_GRIDLINES.
#include "control_look.h"
#include "list_view_state.h"

#include <algorithm>

namespace nemar::dialogs {

// Paints the list view's rows into spans computed from the header's live state, so widths, order
// and scrolling set there show at the next paint. PaintListView calls ColumnSpans once per paint,
// then walks down the rows from state.top and across the spans, filling, writing and ruling each
// cell before the next. A header that is missing or has no columns gives no spans, which leaves
// just the background. Both functions read the shared ListViewState and change nothing in it.
std::vector<ColumnSpan> ColumnSpans(const ListViewState& state) {
    std::vector<ColumnSpan> spans;
    if (!state.header)
        return spans;
    // The count can be -1 when the message fails, so it is clamped to 0 before it becomes a vector
    // size.
    const int count = static_cast<int>(SendMessageW(state.header, HDM_GETITEMCOUNT, 0, 0));
    std::vector<int> order(static_cast<std::size_t>(std::max(0, count)));
    if (count <= 0 || !SendMessageW(state.header, HDM_GETORDERARRAY, order.size(),
                                    reinterpret_cast<LPARAM>(order.data())))
        return spans;
    // Scrolling moves the starting edge left. With scrollX 20 and columns 100 and 50 wide shown in
    // the order 1, 0, the spans are -20 to 30 and 30 to 130.
    int x = -state.scrollX;
    for (int index : order) {
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
        SendMessageW(state.header, HDM_GETITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        // The header's lParam holds the column's sub-item (LVCF_SUBITEM), else its index.
        spans.push_back({static_cast<int>(item.lParam), x, x + item.cxy, item.fmt});
        x += item.cxy;
    }
    return spans;
}

void PaintListView(HWND list, ListViewState& state) {
    PaintControl(list, [&](HDC dc, const RECT& client) {
        RECT area = RowsArea(list, state);
        // A client area shorter than the header would give a bottom above the top; the clamp makes
        // it an empty area.
        area.bottom = std::max(area.bottom, area.top);
        HBRUSH background = CreateSolidBrush(state.background);
        FillRect(dc, &client, background);
        DeleteObject(background);
        SetBkMode(dc, TRANSPARENT);
        const std::vector<ColumnSpan> spans = ColumnSpans(state);
        const bool fullRow = (state.exStyle & LVS_EX_FULLROWSELECT) != 0;
        // The clip keeps a partly visible last row, and any cell scrolled sideways, inside the
        // rows' area and off the header.
        HRGN clip = CreateRectRgnIndirect(&area);
        SelectClipRgn(dc, clip);
        for (int index = state.top, y = area.top;
             index < static_cast<int>(state.rows.size()) && y < area.bottom;
             ++index, y += state.rowHeight) {
            const ListViewRow& row = state.rows[static_cast<std::size_t>(index)];
            const bool selected = (row.state & LVIS_SELECTED) != 0;
            for (std::size_t n = 0; n < spans.size(); ++n) {
                const ColumnSpan& span = spans[n];
                RECT cell{span.left, y, span.right, y + state.rowHeight};
                const bool highlight = selected && (fullRow || span.subItem == 0);
                if (highlight)
                    FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
                else if (state.textBackground != CLR_NONE) {
                    HBRUSH brush = CreateSolidBrush(state.textBackground);
                    FillRect(dc, &cell, brush);
                    DeleteObject(brush);
                }
                SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : state.textColor);
                // A negative sub-item turns into a huge unsigned value here, so the size test
                // below rejects it together with sub-items the row has no text for.
                const auto sub = static_cast<std::size_t>(span.subItem);
                // The two branches have different types, so the result is a temporary string;
                // binding it to a const reference keeps it alive for this cell.
                const std::u16string& text = sub < row.texts.size() ? row.texts[sub] : u"";
                RECT textRect{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
                const UINT align = (span.fmt & LVCFMT_RIGHT)    ? DT_RIGHT
                                   : (span.fmt & LVCFMT_CENTER) ? DT_CENTER
                                                                : DT_LEFT;
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                          align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
                // Grid lines come after the fill and the text, which would otherwise cover them.
                // They lie on the cell's own last column and row of pixels.
                if (state.exStyle & LVS_EX_GRIDLINES) {
                    RECT right{cell.right - 1, cell.top, cell.right, cell.bottom};
                    RECT bottom{cell.left, cell.bottom - 1, cell.right, cell.bottom};
                    FillRect(dc, &right, GetSysColorBrush(COLOR_BTNFACE));
                    FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
                }
            }
            // The focus mark waits until the whole row is drawn, so no later cell's fill can paint
            // over it.
            if (selected && state.focused && !spans.empty()) {
                auto first = std::find_if(spans.begin(), spans.end(),
                                          [](const ColumnSpan& s) { return s.subItem == 0; });
                if (first == spans.end())
                    first = spans.begin();
                RECT mark{fullRow ? spans.front().left : first->left, y,
                          fullRow ? spans.back().right : first->right, y + state.rowHeight};
                DrawFocusRect(dc, &mark);
            }
        }
        // The clip is taken off the dc before the region is deleted, so later drawing on this dc
        // is not limited to the rows.
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    });
}

}  // namespace nemar::dialogs
