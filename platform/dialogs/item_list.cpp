// The list box's and combo box's items and the messages they answer alike.
#include "item_list.h"

#include "control_look.h"

#include <algorithm>

namespace nemar::dialogs {
namespace {

// Keeps the items in a vector beside a selected index and a top index; Insert and Delete move the
// selected index along with its item. ItemList::Answer looks a message up in a table of message
// numbers and calls the matching operation, so two controls with different numbers share one body,
// and it turns the internal -1 into the table's error value. ItemHeight and PaintRows measure and
// draw rows and leave the list unchanged.
bool EqualsIgnoringCase(const std::u16string& a, const WCHAR* b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                          static_cast<int>(a.size()), b, -1) == CSTR_EQUAL;
}

}  // namespace

int ItemList::Add(std::u16string text, bool sorted) {
    int index = Count();
    if (sorted) {
        // upper_bound places the new text after those that compare equal: "b" added to A, B, C
        // gets index 2. The search relies on the items already being in this order, which Insert
        // at a chosen index does not maintain.
        auto at = std::upper_bound(
            m_items.begin(), m_items.end(), text, [](const std::u16string& t, const ListItem& i) {
                return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, t.c_str(),
                                      static_cast<int>(t.size()), i.text.c_str(),
                                      static_cast<int>(i.text.size())) == CSTR_LESS_THAN;
            });
        index = static_cast<int>(at - m_items.begin());
    }
    return Insert(index, std::move(text));
}

int ItemList::Insert(int index, std::u16string text) {
    if (index < 0 || index == Count())
        index = Count();
    else if (index > Count())
        return LB_ERR;
    m_items.insert(m_items.begin() + index, ListItem{std::move(text), 0});
    // An item put at or before the selected one pushes it down: with row 2 selected, inserting at
    // 2 makes the selection 3. With no selection the value is -1, below the index used here, so it
    // stays -1.
    if (m_selected >= index)
        ++m_selected;
    return index;
}

int ItemList::Delete(int index) {
    if (!Valid(index))
        return LB_ERR;
    m_items.erase(m_items.begin() + index);
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    // Removing the last row can leave the top index past the end: top 4 of five rows becomes 3,
    // and an emptied list gives 0. The number of rows shown is not known here, so the full-page
    // limit is left to SetTop.
    m_top = std::clamp(m_top, 0, std::max(0, Count() - 1));
    return Count();
}

void ItemList::Reset() {
    m_items.clear();
    m_selected = -1;
    m_top = 0;
}

bool ItemList::Select(int index) {
    const bool valid = index == -1 || Valid(index);
    m_selected = valid ? index : -1;
    return valid;
}

void ItemList::SetTop(int top, int rows) {
    // The largest top still fills the page: 10 items with 4 rows shown stop at 6. A list shorter
    // than the page stays at 0.
    m_top = std::clamp(top, 0, std::max(0, Count() - std::max(1, rows)));
}

void ItemList::Reveal(int index, int rows) {
    if (!Valid(index))
        return;
    // At least one row is assumed, so the arithmetic below holds for a very low window. With 4
    // rows from top 0, index 5 gives top 5 - 4 + 1 = 2, which makes it the last row shown.
    rows = std::max(1, rows);
    if (index < m_top)
        m_top = index;
    else if (index >= m_top + rows)
        m_top = index - rows + 1;
}

int ItemList::FindExact(int start, const WCHAR* text) const {
    if (!text || m_items.empty())
        return -1;
    const int first = Valid(start) ? start + 1 : 0;
    // Runs through the whole list once, so the item at `start` is tried last and is still found
    // when it is the only match. With 3 items and start 2, first is 3 and the order is 0, 1, 2.
    for (int n = 0; n < Count(); ++n) {
        const int index = (first + n) % Count();
        if (EqualsIgnoringCase(At(index).text, text))
            return index;
    }
    return -1;
}

bool ItemList::Answer(const Messages& kind, UINT msg, WPARAM wParam, LPARAM lParam, bool sorted,
                      LRESULT* result) {
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    // Called only in the add and insert branches, because for other messages lParam may be an
    // output buffer or plain data that must not be read as text.
    auto text = [&] {
        auto* s = reinterpret_cast<const WCHAR*>(lParam);
        return std::u16string(s ? s : u"");
    };
    if (msg == kind.add)
        *result = Add(text(), sorted);
    else if (msg == kind.insert) {
        const int at = Insert(index, text());
        *result = at < 0 ? kind.error : at;
    }
    else if (msg == kind.remove)
        *result = Delete(index) < 0 ? kind.error : Count();
    else if (msg == kind.reset)
        Reset(), *result = 0;
    else if (msg == kind.setSel)
        *result = Select(index) && index >= 0 ? index : kind.error;
    else if (msg == kind.getSel)
        *result = m_selected < 0 ? kind.error : m_selected;
    else if (msg == kind.getText) {
        // No length comes with the message, so the caller's buffer must hold the text and its
        // terminator; kind.getTextLen gives the length without the terminator.
        auto* out = reinterpret_cast<WCHAR*>(lParam);
        if (!Valid(index) || !out) {
            *result = kind.error;
        } else {
            const std::u16string& t = At(index).text;
            std::copy(t.begin(), t.end(), out);
            out[t.size()] = 0;
            *result = static_cast<LRESULT>(t.size());
        }
    } else if (msg == kind.getTextLen)
        *result = Valid(index) ? static_cast<LRESULT>(At(index).text.size()) : kind.error;
    else if (msg == kind.count)
        *result = Count();
    else if (msg == kind.setData) {
        if (Valid(index))
            At(index).data = static_cast<ULONG_PTR>(lParam);
        *result = Valid(index) ? 0 : kind.error;
    } else if (msg == kind.getData)
        *result = Valid(index) ? static_cast<LRESULT>(At(index).data) : kind.error;
    else if (msg == kind.findExact) {
        const int found = FindExact(index, reinterpret_cast<const WCHAR*>(lParam));
        *result = found < 0 ? kind.error : found;
    } else
        return false;
    return true;
}

int ItemHeight(HWND control) {
    HDC dc = GetDC(control);
    // The metrics are those of the font selected in the DC, so the control's font goes in first,
    // and the old one goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, ControlFont(control));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return std::max(1, static_cast<int>(metrics.tmHeight) + 2);
}

void PaintRows(HDC dc, const RECT& area, const ItemList& list, int rowHeight, bool focused) {
    SetBkMode(dc, TRANSPARENT);
    const COLORREF text = GetTextColor(dc);
    // Stops at the first row that would start below the area; a last row that only partly fits is
    // drawn, cut at area.bottom.
    for (int index = list.Top(), y = area.top; index < list.Count() && y < area.bottom;
         ++index, y += rowHeight) {
        RECT row{area.left, y, area.right, std::min<LONG>(y + rowHeight, area.bottom)};
        const bool selected = index == list.Selected();
        if (selected) {
            FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        RECT textRect{row.left + 2, row.top, row.right - 2, row.bottom};
        const std::u16string& t = list.At(index).text;
        DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &textRect,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // Puts the caller's colour back after a highlighted row, so the next row does not inherit
        // the highlight text colour.
        SetTextColor(dc, text);
        if (selected && focused)
            DrawFocusRect(dc, &row);
    }
}

}  // namespace nemar::dialogs
