// formdemo's frame: a full-panel window named "FORMDEMO" that holds the form view.
#pragma once

#include <afxwin.h>

namespace formdemo {

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(LPCREATESTRUCT cs);
    BOOL PreTranslateMessage(MSG* msg) override;
    DECLARE_MESSAGE_MAP()
};

}  // namespace formdemo
