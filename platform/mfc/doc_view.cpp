// CDocument, CView and CFormView: the document holds nothing of its own here; the view paints
// through OnDraw; the form view is a child dialog made from its template.
#include "window_map.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CFormView, CView)

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    if (m_view && m_view != sender)
        m_view->OnUpdate(sender, hint, hintObject);
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CView::PostNcDestroy() {
    // Views are made by their frame with new and go with their window.
    if (m_pDocument && m_pDocument->GetFirstView() == this)
        m_pDocument->m_view = nullptr;
    delete this;
}

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The form's dialog procedure: binds the dialog to its CFormView at its first own message and
// leaves the rest to the library's window procedure, which has seen them already.
INT_PTR CALLBACK FormDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* form = reinterpret_cast<CFormView*>(lParam);
    if (form)
        form->SubclassWindow(hwnd);
    return FALSE;  // the frame gives the focus once the view is up
}

}  // namespace

BOOL CFormView::CreateForm(CWnd* parent, UINT id, const RECT& rect) {
    if (m_hWnd || !parent)
        return FALSE;
    HWND hwnd = CreateDialogParamW(AfxGetResourceHandle(), m_lpszTemplateName, parent->m_hWnd,
                                   &FormDlgProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd || m_hWnd != hwnd) {
        if (hwnd)
            ::DestroyWindow(hwnd);
        return FALSE;
    }
    if (!(GetStyle() & WS_CHILD)) {
        // The template of a form view must make a child window: the view lives in its frame.
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    ::SetWindowLongPtrW(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
    MoveWindow(&rect);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
    // Tab, Enter and Escape among the form's controls, as in a dialog.
    return msg && m_hWnd && ::IsChild(m_hWnd, msg->hwnd) && IsDialogMessageW(m_hWnd, msg);
}
