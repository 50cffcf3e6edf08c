// CListCtrl and CHeaderCtrl: the list view's members that fill LVITEM and LVCOLUMN records.
#include <afxcmn.h>

// Drives the system list view by messages. The members for columns and items fill a zeroed record
// and set a mask bit for each field the control should use. The text and state messages differ:
// they take the item index in wParam and need no mask. The header is a window of the list itself,
// which m_header is bound to on request.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!parent)
        return FALSE;
    return CreateEx(0, WC_LISTVIEWW, u"", style | WS_CHILD, rect, parent, id);
}

// A negative width or subItem leaves its mask bit off, so the control ignores that field.
int CListCtrl::InsertColumn(int index, LPCWSTR heading, int format, int width, int subItem) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(heading);
    column.fmt = format;
    if (width >= 0) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem >= 0) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return Call(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    auto header = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0));
    if (!header)
        return nullptr;
    // Rebinding only when the handle has changed lets repeated calls return the same object. It is
    // a member of the list, so callers must not delete it.
    if (m_header.m_hWnd != header) {
        m_header.Detach();
        m_header.Attach(header);
    }
    return &m_header;
}

int CListCtrl::InsertItem(int index, LPCWSTR text) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text);
    return Call(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
    // Grows the buffer until the text fits, as the class library does.
    for (int size = 256;; size *= 2) {
        std::u16string text(static_cast<size_t>(size), u'\0');
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = text.data();
        item.cchTextMax = size;
        const int copied =
            Call(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // The terminator takes one place, so a result of size - 1 may have been cut off. A text of
        // 255 characters fills the first buffer of 256 and is read again with 512. Growth stops at
        // 1 << 20 characters, whatever was copied by then.
        if (copied < size - 1 || size >= (1 << 20)) {
            text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
            return CString(std::move(text));
        }
    }
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return Call(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// The record starts zeroed, so an item the control does not fill in reads as 0, just like an item
// whose data is 0.
DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    Call(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<DWORD_PTR>(item.lParam);
}

// Only the bits in mask change, and state gives their new values: state 0 with mask LVIS_SELECTED
// deselects the item.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return Call(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    if (!rect)
        return FALSE;
    // LVM_GETITEMRECT reads the wanted part of the item from rect->left before it overwrites the
    // rectangle.
    rect->left = static_cast<LONG>(code);
    return Call(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}
