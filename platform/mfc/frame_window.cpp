// CFrameWnd: the main window of a document program. LoadFrame names it from its resource
// string, lets PreCreateWindow change what it is made with, and makes it; WM_CREATE makes the
// view, which fills the client area from then on. When the frame goes, the program quits.
#include "window_map.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {

constexpr int kTitleChars = 256;

// The frame's title: its resource string up to the first '\n' (the document string's first
// field), or empty without one.
CString FrameTitle(UINT resourceId) {
    WCHAR text[kTitleChars] = {};
    LoadStringW(AfxGetResourceHandle(), resourceId, text, kTitleChars);
    CString title(text);
    const int end = title.Find(u"\n");
    return end < 0 ? title : title.Left(end);
}

}  // namespace

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW&) {
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
    const CString title = FrameTitle(resourceId);
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId));
    CREATESTRUCTW cs{};
    cs.hInstance = AfxGetInstanceHandle();
    cs.style = static_cast<LONG>(style);
    cs.cx = GetSystemMetrics(SM_CXSCREEN);
    cs.cy = GetSystemMetrics(SM_CYSCREEN);
    cs.lpszName = title;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr,
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_loading = true;
    const BOOL made = CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                               CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy), parent, 0,
                               cs.lpCreateParams);
    m_loading = false;
    return made;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_pViewClass)
        return 0;
    CObject* made = m_pViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        delete made;
        return -1;
    }
    view->m_pDocument = m_pDocument;
    CRect client;
    GetClientRect(client);
    auto* form = dynamic_cast<CFormView*>(view);
    const BOOL created =
        form ? form->CreateForm(this, AFX_IDW_PANE_FIRST, client)
             : view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), u"", WS_CHILD | WS_VISIBLE,
                              client, this, AFX_IDW_PANE_FIRST);
    if (!created) {
        delete view;  // never bound to a window, so nothing else deletes it
        return -1;
    }
    if (m_pDocument)
        m_pDocument->m_view = view;
    m_pViewActive = view;
    return 0;
}

void CFrameWnd::OnSize(UINT, int width, int height) {
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->MoveWindow(0, 0, width, height);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
    if (m_pViewActive)
        m_pViewActive->OnInitialUpdate();
    if (makeVisible) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
        if (m_pViewActive)
            m_pViewActive->SetFocus();
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code))
        return TRUE;
    return CWnd::OnCmdMsg(id, code);
}

void CFrameWnd::PostNcDestroy() {
    // A frame whose WM_CREATE failed stays for LoadFrame's caller, which deletes it.
    if (m_loading)
        return;
    // The program's main frame going ends the program's message loop.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()
