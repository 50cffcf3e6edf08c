// Test device for the menu host: a fresh root with the recording stand-in control registered
// under the menu control's class id and the English language library, a window of the shell's
// class in the test process that records what it receives, and the menu dialog run modeless on
// the test's thread.
#pragma once

#include "portalfx_dlg.h"
#include "recording_control/recording_control.h"

#include <nemar/testing.h>
#include <nemar/testing/recording_window.h>

#include <memory>
#include <vector>

namespace menutest {

class MenuTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the menu dialog (its OnInitDialog creates the control); the control's probe.
    RecordingControlProbe* OpenMenu();
    void CloseMenu();
    // The newest live recording control, or null.
    RecordingControlProbe* Probe() const;

    // Runs every queued message of the thread as the library's loop does.
    static void Pump();
    // What the shell window received with this message number.
    std::vector<WPARAM> ShellReceived(UINT message);
    // The "FLASH_TO_MAIN" indexes the shell received.
    std::vector<WPARAM> CommandsPosted();
    void ClearShell();
    void RemoveShellWindow();

    // A device path made to exist in the root (a folder, or a file when it has a dot).
    void CreateOnDevice(const char* devicePath);

    std::unique_ptr<CportalfxDlg> m_dialog;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;

private:
    HMODULE m_control = nullptr;
};

}  // namespace menutest
