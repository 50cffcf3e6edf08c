// Dialog data exchange: DDX_Control binds a control object to a control of the dialog or form;
// the DDX_ value forms move a member to its control (loading) or back (saving).
#include <afxwin.h>

#include <nemar/crt_wide.h>

namespace {

HWND Control(CDataExchange* dx, int id) {
    return dx && dx->m_pDlgWnd ? ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id) : nullptr;
}

// The selected index of a list box or a combo box, by their own messages.
void ExchangeIndex(CDataExchange* dx, int id, int& value, UINT getMessage, UINT setMessage) {
    HWND control = Control(dx, id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, getMessage, 0, 0));
    else
        ::SendMessageW(control, setMessage, static_cast<WPARAM>(value), 0);
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (!control.m_hWnd && dx && dx->m_pDlgWnd)
        control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = Control(dx, id);
    if (!control)
        return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextW(control, value);
        return;
    }
    const int length = ::GetWindowTextLengthW(control);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int copied = ::GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    value = CString(std::move(text));
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    CString text;
    if (!dx->m_bSaveAndValidate)
        text.Format(u"%d", value);
    DDX_Text(dx, id, text);
    if (dx->m_bSaveAndValidate)
        value = _wtoi(text);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    ExchangeIndex(dx, id, value, BM_GETCHECK, BM_SETCHECK);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value) {
    ExchangeIndex(dx, id, value, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
    ExchangeIndex(dx, id, value, CB_GETCURSEL, CB_SETCURSEL);
}
