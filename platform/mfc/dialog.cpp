// CDialog: dialogs from templates, run by the library's own modal loop so that every message
// passes PreTranslateMessage before it is dispatched.
#include "window_map.h"

using namespace nemar::mfc;

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return FALSE;  // the library's window procedure has seen the message already
    // The dialog's first message of its own: bind it to the object that creates it (lParam)
    // and route its messages through the message maps from now on.
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog || !dialog->SubclassWindow(hwnd))
        return TRUE;
    return dialog->OnInitDialog();
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
    if (m_hWnd)
        return -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    m_nModalResult = -1;
    m_continueModal = true;
    HWND hwnd = CreateDialogParamW(AfxGetResourceHandle(), m_lpszTemplateName, owner, &AfxDlgProc,
                                   reinterpret_cast<LPARAM>(this));
    if (!hwnd || m_hWnd != hwnd) {
        if (hwnd)
            ::DestroyWindow(hwnd);
        m_continueModal = false;
        return -1;
    }
    HWND ownerTop = TopLevelOf(owner);
    const bool disableOwner = ownerTop && ::IsWindowEnabled(ownerTop);
    if (disableOwner)
        ::EnableWindow(ownerTop, FALSE);
    if (m_continueModal && !(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOWNORMAL);

    bool quit = false;
    int quitCode = 0;
    while (m_continueModal && IsWindow(hwnd)) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            quit = got == 0;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    m_continueModal = false;
    if (disableOwner)
        ::EnableWindow(ownerTop, TRUE);
    if (IsWindow(hwnd))
        ::DestroyWindow(hwnd);
    if (quit)
        PostQuitMessage(quitCode);  // for the caller's own loop
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd)
        return FALSE;
    m_lpszTemplateName = MAKEINTRESOURCEW(templateId);
    m_pParentWnd = parent;
    HWND hwnd = CreateDialogParamW(AfxGetResourceHandle(), m_lpszTemplateName,
                                   parent ? parent->m_hWnd : nullptr, &AfxDlgProc,
                                   reinterpret_cast<LPARAM>(this));
    return hwnd && m_hWnd == hwnd;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_continueModal) {
        m_continueModal = false;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the loop waiting in GetMessage
    } else if (m_hWnd) {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Enter, Escape and Tab of the dialog's own windows, as the dialog manager answers them.
    return IsDialogMessageW(m_hWnd, msg);
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()
