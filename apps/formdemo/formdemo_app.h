// formdemo: a small document program on the class library's subset, showing the standard
// controls in a form view and a modal dialog. Installed beside the set's programs, not on the
// main menu.
#pragma once

#include <afxwin.h>

namespace formdemo {

class CFormDemoApp : public CWinApp {
public:
    CFormDemoApp();
    BOOL InitInstance() override;
};

// The document template of resource IDR_MAINFRAME with formdemo's document, frame and view.
CSingleDocTemplate* MakeDocTemplate();

}  // namespace formdemo
