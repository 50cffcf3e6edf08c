// afxcmn.h: the class library's common-control classes (folder: platform/mfc): the list view
// and its header, over commctrl.h.
#pragma once

#include <afxwin.h>
#include <commctrl.h>

// Wraps the header and list view controls as typed methods over window messages. Each inline
// method packs its arguments into wParam and lParam, sends the message synchronously to m_hWnd and
// casts the answer back, so the control holds the items, columns and colours and nothing is cached
// here. The window must therefore exist before these methods are of use. The list's inline methods
// share one private sender, whose result is an int.
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)

public:
    int GetItemCount() const {
        return static_cast<int>(::SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
    }
    BOOL GetItem(int index, HDITEMW* item) const {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_GETITEMW, static_cast<WPARAM>(index),
                                                reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, HDITEMW* item) {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_SETITEMW, static_cast<WPARAM>(index),
                                                reinterpret_cast<LPARAM>(item)));
    }
    // The caller's array must have room for count ints. Entry i receives the index of the item
    // displayed at position i, counted from the left.
    BOOL GetOrderArray(int* order, int count) const {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_GETORDERARRAY,
                                                static_cast<WPARAM>(count),
                                                reinterpret_cast<LPARAM>(order)));
    }
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int InsertColumn(int index, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    BOOL DeleteColumn(int index) { return Call(LVM_DELETECOLUMN, static_cast<WPARAM>(index), 0); }
    int GetColumnWidth(int index) const {
        return Call(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index), 0);
    }
    BOOL SetColumnWidth(int index, int width) {
        // The width travels in the low 16 bits of lParam, so -1 (LVSCW_AUTOSIZE) is sent as
        // 0xFFFF.
        return Call(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0));
    }
    CHeaderCtrl* GetHeaderCtrl() const;

    int InsertItem(int index, LPCWSTR text);
    // Returns the new item's index, or -1 on failure. In a sorted list it can differ from the
    // index asked for, so use the result in later calls.
    int InsertItem(const LVITEMW* item) {
        return Call(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item));
    }
    BOOL SetItemText(int index, int subItem, LPCWSTR text);
    CString GetItemText(int index, int subItem) const;
    // Later items move down by one, so a loop that deletes several should run from the highest
    // index to the lowest.
    BOOL DeleteItem(int index) { return Call(LVM_DELETEITEM, static_cast<WPARAM>(index), 0); }
    BOOL DeleteAllItems() { return Call(LVM_DELETEALLITEMS, 0, 0); }
    int GetItemCount() const { return Call(LVM_GETITEMCOUNT, 0, 0); }
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    // Only the state bits named in mask are returned.
    UINT GetItemState(int index, UINT mask) const {
        return static_cast<UINT>(Call(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    // The search excludes start itself; -1 begins at the first item, and -1 comes back when
    // nothing matches. To walk the selection, pass each result as the next start.
    int GetNextItem(int start, int flags) const {
        return Call(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags);
    }
    int GetSelectedCount() const { return Call(LVM_GETSELECTEDCOUNT, 0, 0); }
    BOOL EnsureVisible(int index, BOOL partialOk) {
        return Call(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk);
    }
    int GetTopIndex() const { return Call(LVM_GETTOPINDEX, 0, 0); }
    int GetCountPerPage() const { return Call(LVM_GETCOUNTPERPAGE, 0, 0); }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    // The caller fills in the point, in client coordinates; the control writes the flags and item
    // into the same structure, and the result is -1 when no item is hit.
    int HitTest(LVHITTESTINFO* info) const {
        return Call(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info));
    }

    // The zero wParam is the mask, and zero means that all extended styles are replaced: setting
    // grid lines alone turns full-row selection off. Combine with GetExtendedStyle to keep the
    // others. Returns the previous styles.
    DWORD SetExtendedStyle(DWORD style) {
        return static_cast<DWORD>(Call(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
    }
    DWORD GetExtendedStyle() const {
        return static_cast<DWORD>(Call(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    }
    BOOL SetBkColor(COLORREF color) { return Call(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(Call(LVM_GETBKCOLOR, 0, 0)); }
    BOOL SetTextColor(COLORREF color) {
        return Call(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color));
    }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(Call(LVM_GETTEXTCOLOR, 0, 0)); }
    BOOL SetTextBkColor(COLORREF color) {
        return Call(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color));
    }
    COLORREF GetTextBkColor() const {
        return static_cast<COLORREF>(Call(LVM_GETTEXTBKCOLOR, 0, 0));
    }

private:
    // Narrows the result to int, so a pointer-sized answer would lose its upper half on a 64-bit
    // build. Colours survive the trip: CLR_NONE, 0xFFFFFFFF, becomes -1 and is cast back to the
    // same bits.
    int Call(UINT message, WPARAM wParam, LPARAM lParam) const {
        return static_cast<int>(::SendMessageW(m_hWnd, message, wParam, lParam));
    }
    // Mutable because GetHeaderCtrl is const yet returns a non-const header pointer.
    mutable CHeaderCtrl m_header;
};
