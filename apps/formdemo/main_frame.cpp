// formdemo's frame: made as the study player makes its own (a visible pop-up over the whole
// panel, named for FindWindow, without animation).
#include "main_frame.h"

#include "event_log.h"

namespace formdemo {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
    cs.lpszName = u"FORMDEMO";
    cs.style = WS_POPUP | WS_VISIBLE;
    cs.dwExStyle |= WS_EX_NOANIMATION;
    cs.x = 0;
    cs.y = 0;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    Events().Add("WM_CREATE frame");
    return 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // The hardware Escape key closes the program, before any control sees it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

}  // namespace formdemo
