// The test process as the shell: a state record, a controller whose services record what they
// are asked, and a window of the shell's class whose procedure records each message and hands
// it on to ShellWndProc. Programs the launcher starts are stand-ins on the test device.
#pragma once

#include "shell_test_device.h"

#include "main_ctl.h"
#include "shell_services.h"
#include "shell_state.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace shelltest {

// What the controller's services were asked.
struct ServiceCalls {
    std::vector<int> systemMessages;
    int waitShown = 0;
    int waitHidden = 0;
    std::vector<std::pair<int, int>> keyEvents;  // (kind, key)
};

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class InProcessShell : public ShellDevice {
protected:
    using ShellDevice::ShellDevice;
    void SetUp() override;
    void TearDown() override;

    // Dispatches every message queued for this thread.
    void Pump();
    // The messages the shell window received that carry this number.
    std::vector<RecordedMessage> Received(UINT message) const;

    HWND m_window = nullptr;
    CMainCtl* m_controller = nullptr;
    static ServiceCalls s_calls;
    static std::vector<RecordedMessage> s_received;
};

}  // namespace shelltest
