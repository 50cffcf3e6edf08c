// The list controls and the multi-line edit, each a child of a parent that writes down what it
// hears: list boxes and combo boxes (items, selection, their notifications, the open list of a
// drop-down), the list view in report view (rows, columns, colours, selection, the header's
// drags) and the lines of a multi-line EDIT.
#include <commctrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the parent heard, one line per notification: "cmd <id> <code>" or "notify <id> <code>
// <item> <sub or width or order>".
std::vector<std::string> g_heard;
// What WM_NOTIFY HDN_ENDDRAG answers (nonzero keeps the old order).
LRESULT g_endDragAnswer = 0;

// Turns a notification into a line of text. NMHDR is the first member of each larger struct, so
// lParam can be cast to the type that belongs to the code. A code without a case gives an empty
// string, which ParentProc drops, so a test that compares the whole list need not name it.
std::string NoticeLine(const NMHDR& header, LPARAM lParam) {
    // The code is unsigned in NMHDR while the common controls' codes are negative numbers. The
    // cast to int brings back the negative form, and the tests must build their expected lines
    // with the same cast.
    std::string line = "notify " + std::to_string(header.idFrom) + " " +
                       std::to_string(static_cast<int>(header.code));
    switch (header.code) {
        case NM_CLICK:
        case NM_DBLCLK: {
            auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            return line + " " + std::to_string(click->iItem) + " " + std::to_string(click->iSubItem);
        }
        case LVN_ITEMCHANGED: {
            auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            return line + " " + std::to_string(change->iItem) + " " +
                   std::to_string(change->uNewState);
        }
        // Reads pitem without looking at its mask, so the line relies on the header filling in
        // cxy, the final width, at the end of a track.
        case HDN_ENDTRACKW: {
            auto* h = reinterpret_cast<const NMHEADERW*>(lParam);
            return line + " " + std::to_string(h->iItem) + " " + std::to_string(h->pitem->cxy);
        }
        // iOrder is the place the column would move to. The parent is told it before the move, so
        // a refused drag is written down like an accepted one.
        case HDN_ENDDRAG: {
            auto* h = reinterpret_cast<const NMHEADERW*>(lParam);
            return line + " " + std::to_string(h->iItem) + " " + std::to_string(h->pitem->iOrder);
        }
        default: return "";
    }
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        // The low word is the control's id and the high word its code: "cmd 7 1" is a selection
        // change in the control with id 7.
        g_heard.push_back("cmd " + std::to_string(LOWORD(wParam)) + " " +
                          std::to_string(HIWORD(wParam)));
        return 0;
    }
    if (msg == WM_NOTIFY) {
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        std::string line = NoticeLine(*header, lParam);
        if (!line.empty())
            g_heard.push_back(line);
        // The answer matters only for HDN_ENDDRAG, where g_endDragAnswer decides whether the
        // column moves.
        return header->code == HDN_ENDDRAG ? g_endDragAnswer : 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Handles the posted messages that are waiting, for every window of the thread, and returns when
// the queue is empty instead of waiting for more.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Sends one mouse message in client coordinates. SendMessageW returns after the window has handled
// it, so a test can check the result at once. All but the button-up carry MK_LBUTTON, which makes
// a WM_MOUSEMOVE part of a drag. Negative coordinates survive as signed 16-bit words.
void Touch(HWND window, UINT message, int x, int y) {
    SendMessageW(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

// Asks for the length first, adds one for the closing zero, then trims to the count the text
// message returns. The index must be valid: an error result of -1 would turn into a huge size in
// resize.
std::u16string ItemText(HWND list, UINT lengthMessage, UINT textMessage, int index) {
    std::u16string text(static_cast<size_t>(SendMessageW(list, lengthMessage, index, 0)) + 1, 0);
    text.resize(static_cast<size_t>(
        SendMessageW(list, textMessage, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// Gives each test a fresh visible parent and an empty record. Controls are made through Make, as
// children of that parent.
class ListControls : public ::testing::Test {
protected:
    void SetUp() override {
        // A class name can be registered once per process, while SetUp runs for each test. The
        // static keeps the first result for the later ones.
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = ParentProc;
            wc.lpszClassName = u"ListControlsParent";
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        m_parent = CreateWindowExW(0, u"ListControlsParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                   300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        g_heard.clear();
        // A test may leave this at TRUE, and it is a global, so it has to be reset here or a later
        // drag would be refused.
        g_endDragAnswer = 0;
    }
    // Destroying the parent destroys its children too, so tests need not destroy their controls.
    void TearDown() override { DestroyWindow(m_parent); }

    // For a child window the menu argument carries the id, which comes back in each notification.
    // The queue is drained before the record is cleared, so nothing raised by the creation shows
    // up in what a test compares.
    HWND Make(LPCWSTR cls, DWORD style, int w, int h, int id = 7) {
        HWND control = CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, w, h,
                                       m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       nullptr, nullptr);
        Pump();
        g_heard.clear();
        return control;
    }

    HWND m_parent = nullptr;
};

// LBS_SORT orders without regard to case, so the three strings end up as Apple, fig, pear.
TEST_F(ListControls, ListBoxItemsKeepTheirSelectionAndData) {
    HWND list = Make(u"LISTBOX", LBS_NOTIFY | LBS_SORT, 120, 100);
    for (const WCHAR* text : {u"pear", u"Apple", u"fig"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, 0), u"Apple");
    EXPECT_EQ(ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, 2), u"pear");
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), 2);
    SendMessageW(list, LB_SETITEMDATA, 2, 77);
    // An insertion before the selected item moves it along; a deletion before it moves it back.
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"kiwi")), 0);
    // LB_INSERTSTRING ignores LBS_SORT and puts kiwi at 0. The list is now kiwi, Apple, fig, pear:
    // pear goes from 2 to 3 and takes its selection and its 77 along.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 3, 0), 77);
    // The result is the number of items left, not an index. Without Apple the list is kiwi, fig,
    // pear.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    // Starting after -1 searches from the first item, and the match ignores case.
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"PEAR")),
              2);
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 9, 0), LB_ERR);
    // An index past the end is an error that also clears the selection, hence the LB_ERR from
    // LB_GETCURSEL next.
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 9, 0), LB_ERR);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(g_heard.empty());  // messages from the program notify nothing
}

TEST_F(ListControls, ListBoxTapsAndKeysNotifyOnlyWithLbsNotify) {
    struct Case {
        const char* name;
        DWORD style;
        std::vector<std::string> heard;
    };
    // Codes in order: 4 focus, 1 for "two", nothing for the repeated tap, 1 for "three", 2 for the
    // double click, 1 for the Up key.
    const Case kCases[] = {
        {"notify", LBS_NOTIFY,
         {"cmd 7 4", "cmd 7 1", "cmd 7 1", "cmd 7 2", "cmd 7 1"}},
        {"silent", 0, {"cmd 7 4"}},  // LBN_SETFOCUS is sent either way
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HWND list = Make(u"LISTBOX", c.style, 120, 100);
        for (const WCHAR* text : {u"one", u"two", u"three"})
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Tap positions come from the real row height: y = row + 2 is two pixels into row 1, 2 *
        // row + 2 two pixels into row 2.
        const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        Touch(list, WM_LBUTTONDOWN, 5, row + 2);      // focus, then "two"
        Touch(list, WM_LBUTTONDOWN, 5, row + 2);      // the same row: no change
        Touch(list, WM_LBUTTONDOWN, 5, 2 * row + 2);  // "three"
        Touch(list, WM_LBUTTONDBLCLK, 5, 2 * row + 2);
        SendMessageW(list, WM_KEYDOWN, VK_UP, 0);
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(g_heard, c.heard);
        // The focus goes with the destroyed list, so the next one has to gain it again and report
        // code 4. Clearing afterwards drops anything the destruction raised.
        DestroyWindow(list);
        g_heard.clear();
    }
}

TEST_F(ListControls, DropDownListOpensChoosesAndCloses) {
    // Made 120 high: the box keeps one line's height, the open list has the rest.
    HWND combo = Make(u"COMBOBOX", CBS_DROPDOWNLIST, 150, 120);
    for (const WCHAR* text : {u"Video", u"Audio", u"Text"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Without CBS_SORT the items stay in the order they were added, so index 2 is "Text".
    SendMessageW(combo, CB_SETITEMDATA, 2, 30);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    WCHAR text[16] = {};
    GetWindowTextW(combo, text, 16);
    EXPECT_EQ(std::u16string(text), u"Audio");
    EXPECT_TRUE(g_heard.empty());

    Touch(combo, WM_LBUTTONDOWN, 5, 5);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND dropdown = GetCapture();  // the open list holds the touch
    ASSERT_NE(dropdown, nullptr);
    WCHAR cls[16] = {};
    GetClassNameW(dropdown, cls, 16);
    EXPECT_EQ(std::u16string(cls), u"ComboLBox");
    RECT box, open;
    GetWindowRect(combo, &box);
    GetWindowRect(dropdown, &open);
    EXPECT_LT(box.bottom - box.top, 40);
    EXPECT_EQ(open.top, box.bottom);  // under the box, as wide as it
    EXPECT_EQ(open.right - open.left, box.right - box.left);
    // A tap on the third row of the open list.
    const int row = (open.bottom - open.top - 2) / 3;
    // The row height leaves out a one-pixel border at top and bottom. With rows of 20 the window
    // is 62 high, (62 - 2) / 3 is 20, and y = 42 falls in the third row.
    Touch(dropdown, WM_LBUTTONDOWN, 5, 2 * row + 2);
    Touch(dropdown, WM_LBUTTONUP, 5, 2 * row + 2);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 2, 0), 30);
    // Focus (3), opened (7), selection changed (1), choice accepted (9), closed (8).
    EXPECT_EQ(g_heard, (std::vector<std::string>{"cmd 7 3", "cmd 7 7", "cmd 7 1", "cmd 7 9",
                                                 "cmd 7 8"}));

    // A tap outside the open list closes it and keeps the choice.
    g_heard.clear();
    // Opening by message still notifies with 7, unlike CB_SETCURSEL. There is no 3 this time, as
    // the combo box already has the focus.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    dropdown = GetCapture();
    ASSERT_NE(dropdown, nullptr);
    // The open list holds the capture, so it gets taps outside itself, in its own coordinates.
    // This one cancels: 10 then 8, with no selection change.
    Touch(dropdown, WM_LBUTTONDOWN, -50, -50);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"cmd 7 7", "cmd 7 10", "cmd 7 8"}));
    Pump();
}

class ListViewTest : public ListControls {
protected:
    // Builds a table with id 9 and three columns of 80 pixels. Row i has the text "t" plus the
    // i-th letter from 'a', the value 100 + i and "big" in column 2; column 1 stays unset so that
    // a test can read an empty cell.
    HWND MakeTable(int rows) {
        HWND list = Make(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | WS_VSCROLL, 300, 150, 9);
        const WCHAR* titles[] = {u"Time", u"Text", u"Size"};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPWSTR>(titles[i])};
            SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
        for (int i = 0; i < rows; ++i) {
            std::u16string time = u"t" + std::u16string(1, static_cast<char16_t>(u'a' + i));
            LVITEMW item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, time.data()};
            item.lParam = 100 + i;
            // The row's place comes from item.iItem, whereas LVM_SETITEMTEXTW below takes the row
            // in wParam and only the column from the struct.
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            LVITEMW sub{};
            sub.iSubItem = 2;
            sub.pszText = const_cast<LPWSTR>(u"big");
            SendMessageW(list, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&sub));
        }
        m_header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        g_heard.clear();
        return list;
    }
    // Reads a cell through a 32-character buffer, closing zero included, so a longer text would
    // come back cut.
    static std::u16string Text(HWND list, int row, int sub) {
        WCHAR buffer[32] = {};
        LVITEMW item{};
        item.iSubItem = sub;
        item.pszText = buffer;
        item.cchTextMax = 32;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    HWND m_header = nullptr;
};

TEST_F(ListViewTest, RowsColumnsAndTheirTexts) {
    HWND list = MakeTable(3);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Text(list, 1, 0), u"tb");
    EXPECT_EQ(Text(list, 1, 1), u"");  // never set
    EXPECT_EQ(Text(list, 1, 2), u"big");
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(120, 0)));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 120);
    // The mask asks for lParam alone, of row 2: 100 + 2 = 102.
    LVITEMW item{LVIF_PARAM, 2};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 102);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(Text(list, 0, 0), u"tb");
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 5, 0));
    EXPECT_EQ(SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(1, 2, 3)), TRUE);
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), RGB(1, 2, 3));
    // wParam is the mask of bits to change and lParam their new values, so other extended styles
    // would be left as they are.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
}

TEST_F(ListViewTest, TapSelectsOneRowAndNotifies) {
    HWND list = MakeTable(5);
    RECT row1;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row1)));
    // x = 90 lies in the second column (80..160), so the click reports sub item 1. The row is
    // selected even though LVS_EX_FULLROWSELECT is not set.
    Touch(list, WM_LBUTTONDOWN, 90, row1.top + 2);  // the second column of row 1
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    RECT row3;
    SendMessageW(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row3));
    // Sent without a button-down before it, so row 3 reports a double click and no NM_CLICK.
    Touch(list, WM_LBUTTONDBLCLK, 5, row3.top + 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    const std::string kChanged = "notify 9 " + std::to_string(static_cast<int>(LVN_ITEMCHANGED));
    const std::string kClick = "notify 9 " + std::to_string(static_cast<int>(NM_CLICK));
    const std::string kDouble = "notify 9 " + std::to_string(static_cast<int>(NM_DBLCLK));
    const std::string kSelected = std::to_string(LVIS_SELECTED | LVIS_FOCUSED);
    // Selection and focus arrive as one change. When the selection moves, row 1 first reports
    // state 0, then row 3 its new state.
    EXPECT_EQ(g_heard, (std::vector<std::string>{kChanged + " 1 " + kSelected, kClick + " 1 1",
                                                 kChanged + " 1 0", kChanged + " 3 " + kSelected,
                                                 kDouble + " 3 0"}));
}

TEST_F(ListViewTest, EnsureVisibleScrollsTheLeast) {
    HWND list = MakeTable(30);
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 30);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 20, FALSE));
    // Row 20 becomes the last visible one. With a page of 6 the top is 15 and rows 15 to 20 show.
    // Going back up to row 2 makes it the top row instead.
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 20 - page + 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 20 - page + 1);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 2, FALSE));
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 2);
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 2 + page);
    // Rows run from 0 to 29, so 30 is one past the end.
    EXPECT_FALSE(SendMessageW(list, LVM_ENSUREVISIBLE, 30, FALSE));
}

TEST_F(ListViewTest, HeaderDragsOfAnEdgeAndOfAColumn) {
    HWND list = MakeTable(2);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
    // The header is a child of the list and has id 0, not 9. The parent hears of it because the
    // list passes the header's notifications on.
    const std::string kTrack = "notify 0 " + std::to_string(static_cast<int>(HDN_ENDTRACKW));
    const std::string kDrag = "notify 0 " + std::to_string(static_cast<int>(HDN_ENDDRAG));
    // The right edge of the first column (x = 80) dragged 30 pixels right.
    Touch(m_header, WM_LBUTTONDOWN, 80, 5);
    Touch(m_header, WM_MOUSEMOVE, 100, 5);
    Touch(m_header, WM_MOUSEMOVE, 110, 5);
    Touch(m_header, WM_LBUTTONUP, 110, 5);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 110);
    // The third column (now 190..270) dragged to the front; the parent lets it move.
    Touch(m_header, WM_LBUTTONDOWN, 230, 5);
    Touch(m_header, WM_MOUSEMOVE, 20, 5);
    Touch(m_header, WM_LBUTTONUP, 20, 5);
    int order[3] = {};
    ASSERT_TRUE(SendMessageW(m_header, HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    // The array holds column indices from left to right. On screen column 2 is now at 0..80,
    // column 0 at 80..190 and column 1 at 190..270.
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{2, 0, 1}));
    // A refused drag keeps the order.
    g_endDragAnswer = TRUE;
    // x = 120 grabs column 0 and 250 is over the last column, so the parent is asked about order 2
    // and answers no.
    Touch(m_header, WM_LBUTTONDOWN, 120, 5);
    Touch(m_header, WM_MOUSEMOVE, 250, 5);
    Touch(m_header, WM_LBUTTONUP, 250, 5);
    ASSERT_TRUE(SendMessageW(m_header, HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(g_heard, (std::vector<std::string>{kTrack + " 0 110", kDrag + " 2 0",
                                                 kDrag + " 0 2"}));
}

class MultilineEdit : public ListControls {};

TEST_F(MultilineEdit, LinesAndTheirMessages) {
    // ES_AUTOHSCROLL keeps long lines from wrapping, so the line count depends on the breaks
    // alone.
    HWND edit = Make(u"EDIT", ES_MULTILINE | ES_AUTOHSCROLL, 200, 60);
    SetWindowTextW(edit, u"ab\r\ncde\r\n\r\nf");
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LRESULT expected;
    };
    // Each break counts as two characters, so the lines start at 0, 4, 9 and 11. EM_LINELENGTH
    // takes a character index, not a line number: 4 is the 'c' and gives 3 for "cde".
    const Case kCases[] = {
        {"line count", EM_GETLINECOUNT, 0, 4},
        {"index of line 1", EM_LINEINDEX, 1, 4},
        {"index of the empty line", EM_LINEINDEX, 2, 9},
        {"index past the last line", EM_LINEINDEX, 4, -1},
        {"line of the 'd'", EM_LINEFROMCHAR, 5, 1},
        {"line of the last character", EM_LINEFROMCHAR, 11, 3},
        {"length of the line holding 'c'", EM_LINELENGTH, 4, 3},
        {"length of the empty line", EM_LINELENGTH, 9, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendMessageW(edit, c.message, c.wParam, 0), c.expected);
    }
}

TEST_F(MultilineEdit, EnterUpDownAndScrolling) {
    HWND edit = Make(u"EDIT", ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL, 200, 40);
    SetFocus(edit);
    // A typed carriage return is stored as "\r\n", so six characters sent give seven in the text.
    for (char16_t c : std::u16string(u"abc\rde"))
        SendMessageW(edit, WM_CHAR, c, 0);
    WCHAR text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(std::u16string(text), u"abc\r\nde");
    SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);  // from column 2 of line 1 to column 2 of line 0
    SendMessageW(edit, WM_CHAR, u'X', 0);
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(std::u16string(text), u"abXc\r\nde");
    SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);  // line 1 is shorter: its end
    SendMessageW(edit, WM_CHAR, u'Y', 0);
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(std::u16string(text), u"abXc\r\ndeY");

    std::u16string many;
    for (int i = 0; i < 20; ++i)
        many += u"line\r\n";
    SetWindowTextW(edit, many.c_str());
    // The text ends with a break, which opens an empty 21st line.
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 21);
    EXPECT_TRUE(SendMessageW(edit, EM_LINESCROLL, 0, 5));
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 5);
    SendMessageW(edit, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    // The caret at the end: EM_SCROLLCARET brings its line in.
    SendMessageW(edit, EM_SETSEL, 65535, 65535);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 10);
    // Hides add up, so after two of them one ShowCaret succeeds but leaves the caret hidden. The
    // parent does not own the caret, so its call fails.
    EXPECT_TRUE(HideCaret(edit));
    EXPECT_TRUE(HideCaret(edit));
    EXPECT_TRUE(ShowCaret(edit));
    EXPECT_FALSE(HideCaret(m_parent));
}

}  // namespace
