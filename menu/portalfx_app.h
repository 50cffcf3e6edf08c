// The menu host's application: one menu per device. A second start hands over to the first.
#pragma once

#include <afxwin.h>

class CportalfxApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

// When a menu already runs: asks the shell (or, without a shell, that menu) to bring it
// forward with WM_ACTIVATE_INSTANCE and answers true. False when no menu runs.
bool ActivateRunningMenu();
