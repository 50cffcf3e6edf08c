// What a SysListView32 keeps: its rows, the selection, the first row shown, its colours and
// extended style, and the header child that holds the columns. Shared by the list view's
// messages (list_view_control.cpp) and its painting (list_view_paint.cpp).
#pragma once

#include <commctrl.h>

#include <string>
#include <vector>

namespace nemar::dialogs {

struct ListViewRow {
    std::vector<std::u16string> texts;  // by sub-item; missing ones are empty
    LPARAM param = 0;
    UINT state = 0;  // LVIS_ bits
};

struct ListViewState {
    HWND header = nullptr;
    std::vector<ListViewRow> rows;
    int top = 0;
    int scrollX = 0;  // pixels of columns scrolled out on the left (WM_HSCROLL)
    DWORD exStyle = 0;
    COLORREF background = 0;
    COLORREF textColor = 0;
    COLORREF textBackground = CLR_NONE;
    bool focused = false;
    int rowHeight = 0;
};

ListViewState& ListViewOf(HWND list);

// The header's height (0 with LVS_NOCOLUMNHEADER) and the rows' area below it.
int HeaderHeight(HWND list, const ListViewState& state);
RECT RowsArea(HWND list, const ListViewState& state);
int RowsPerPage(HWND list, const ListViewState& state);

// The columns in display order: their sub-item and their left and right edges in client x.
struct ColumnSpan {
    int subItem;
    int left;
    int right;
    int fmt;
};
std::vector<ColumnSpan> ColumnSpans(const ListViewState& state);

void PaintListView(HWND list, ListViewState& state);

}  // namespace nemar::dialogs
