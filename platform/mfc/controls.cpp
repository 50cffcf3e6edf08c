// The standard control classes: making each control, the members that read and write more than
// one message's worth, and the owner-drawn button's DrawItem.
#include <afxwin.h>

namespace {

// Makes a child control of the class bound to `control`.
BOOL CreateControlOf(CWnd& control, LPCWSTR className, LPCWSTR text, DWORD style,
                     const RECT& rect, CWnd* parent, UINT id) {
    // A WS_CHILD window cannot exist without a parent, so the request is refused before any window
    // is made.
    if (!parent)
        return FALSE;
    return control.CreateEx(0, className, text, style | WS_CHILD, rect, parent, id);
}

// Asks for the length, then for the text, using the message pair of the given control type. For
// the item "abc" the length is 3, the buffer holds 4 characters and the result is cut back to 3.
CString TextOfItem(HWND control, UINT lengthMessage, UINT textMessage, int index) {
    const LRESULT length = ::SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    // An index outside the list answers with a negative error value, which would otherwise become
    // a huge buffer size.
    if (length < 0)
        return CString();
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const LRESULT copied = ::SendMessageW(control, textMessage, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(text.data()));
    // Trims to what was really copied, which also drops the terminator; an error on the second
    // message gives an empty string.
    text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
    return CString(std::move(text));
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControlOf(*this, u"STATIC", text, style, rect, parent, id);
}

BOOL CButton::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControlOf(*this, u"BUTTON", text, style, rect, parent, id);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM || !lParam)
        return FALSE;
    // TRUE with a result of TRUE marks the drawing as done; other messages return FALSE and stay
    // unhandled here.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControlOf(*this, u"EDIT", u"", style, rect, parent, id);
}

// Follows EM_SETSEL: start 0 with end -1 selects the whole text, and start -1 removes the
// selection. The caret is scrolled into view unless noScroll is set.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!noScroll)
        ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

void CEdit::GetSel(int& start, int& end) const {
    // Both ends are read through 32-bit variables, because the message's packed return value has
    // only 16 bits for each.
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControlOf(*this, u"LISTBOX", u"", style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
    text = TextOfItem(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControlOf(*this, u"COMBOBOX", u"", style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const {
    // An index of -1, as when nothing is selected, gives an empty string.
    text = TextOfItem(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
