// The menu host's start.
#include "portalfx_app.h"

#include "device/shell_link.h"
#include "menu_messages.h"
#include "portalfx_dlg.h"

#include <afxdisp.h>

namespace {

void TellRunningMenu(HWND running, const WCHAR*) {
    HWND shell = FindShellWindow();
    PostMessageW(shell ? shell : running, WM_ACTIVATE_INSTANCE, 0, 0);
}

}  // namespace

const frame::InstanceRule kMenuInstance{nullptr, nullptr, kMenuWindowName, TellRunningMenu};

bool ActivateRunningMenu() {
    return frame::SingleInstance(kMenuInstance, nullptr).AnotherRuns();
}

BOOL CportalfxApp::InitInstance() {
    if (ActivateRunningMenu())
        return FALSE;
    AfxEnableControlContainer();
    CportalfxDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // The dialog has closed: end the application instead of running its message loop.
    return FALSE;
}
