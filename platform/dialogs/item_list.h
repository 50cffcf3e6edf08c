// The items of a list box or a combo box: texts with one value of data each, the selection and
// the first row shown, and the messages both controls answer alike (add, insert, delete, reset,
// select, read text and data, find). No window here; the controls draw and notify.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace nemar::dialogs {

struct ListItem {
    std::u16string text;
    ULONG_PTR data = 0;
};

class ItemList {
public:
    // Adds in sorted place (case-insensitive, as the control's LBS_SORT or CBS_SORT asks) or at
    // the end; the new index. The selection stays on its item.
    int Add(std::u16string text, bool sorted);
    // -1 or the count appends; LB_ERR (-1) past the end.
    int Insert(int index, std::u16string text);
    // The count left, or -1 for an index outside the list.
    int Delete(int index);
    void Reset();

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ListItem& At(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    ListItem& At(int index) { return m_items[static_cast<std::size_t>(index)]; }

    int Selected() const { return m_selected; }
    // -1 clears the selection; an index outside the list clears it too and answers false.
    bool Select(int index);

    int Top() const { return m_top; }
    // Keeps the first row inside the list, with `rows` rows shown.
    void SetTop(int top, int rows);
    // Scrolls the least so that `index` is inside the `rows` rows shown.
    void Reveal(int index, int rows);

    // The first item from after `start` (wrapping) whose text equals `text` ignoring case; -1.
    int FindExact(int start, const WCHAR* text) const;

    // The common item messages (prefix LB_ or CB_ given as kind); false when msg is none of
    // them. `sorted` applies to the add message.
    struct Messages {
        UINT add, insert, remove, reset, setSel, getSel, getText, getTextLen, count, setData,
            getData, findExact;
        LRESULT error;
    };
    bool Answer(const Messages& kind, UINT msg, WPARAM wParam, LPARAM lParam, bool sorted,
                LRESULT* result);

private:
    std::vector<ListItem> m_items;
    int m_selected = -1;
    int m_top = 0;
};

inline constexpr ItemList::Messages kListBoxMessages = {
    LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_SETCURSEL,
    LB_GETCURSEL, LB_GETTEXT,      LB_GETTEXTLEN,   LB_GETCOUNT,     LB_SETITEMDATA,
    LB_GETITEMDATA, LB_FINDSTRINGEXACT, LB_ERR};
inline constexpr ItemList::Messages kComboBoxMessages = {
    CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_SETCURSEL,
    CB_GETCURSEL,  CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_GETCOUNT,     CB_SETITEMDATA,
    CB_GETITEMDATA, CB_FINDSTRINGEXACT, CB_ERR};

// The height of one row in the control's font: the text and a pixel above and below.
int ItemHeight(HWND control);

// Paints rows first..first + rows of the list into `area` (client coordinates of `dc`): the
// selected row in the highlight colours, and the focus mark around it when `focused`.
void PaintRows(HDC dc, const RECT& area, const ItemList& list, int rowHeight, bool focused);

}  // namespace nemar::dialogs
