// The menu host's application: one menu per device. A second start hands over to the first.
#pragma once

#include "device/frame_single_instance.h"

#include <afxwin.h>

class CportalfxApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

// The menu has no mutex: its window, found by name, is the sign that it runs. A second start
// asks the shell (or, without a shell, that menu) to bring it forward with WM_ACTIVATE_INSTANCE.
extern const frame::InstanceRule kMenuInstance;

// When a menu already runs: tells it as kMenuInstance says and answers true. False when no
// menu runs.
bool ActivateRunningMenu();
