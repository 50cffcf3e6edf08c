// The shell as the watcher threads see it.
#include "controller/shell_watch_host.h"

#include "controller/device_power.h"
#include "controller/volume_model.h"
#include "popups/popups.h"
#include "programs/launcher.h"
#include "programs/program_table.h"
#include "shell_state.h"

namespace hubcore {

ShellWatchHost::ShellWatchHost(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups)
    : m_state(state), m_volume(volume), m_popups(popups) {}

bool ShellWatchHost::ImageViewerRunning() {
    // Judged by the program's window, so a viewer that has not created it yet counts as not
    // running.
    return FindProgramWindow(Program::kImage) != nullptr;
}

DWORD ShellWatchHost::AudioOutMode() {
    // Goes through the model's getter, which takes its lock, because this runs on a watcher
    // thread.
    return static_cast<DWORD>(m_volume.OutputMode());
}

void ShellWatchHost::Execute(const WatchAction& action) {
    switch (action.kind) {
        case WatchActionKind::kPostShell:
            // Posted, so the watcher thread does not wait for the GUI thread. The shell window
            // must exist by then: with a null window PostMessageW queues to the calling thread
            // instead.
            PostMessageW(m_state.shellWindow, action.message, action.wParam, action.lParam);
            break;
        case WatchActionKind::kHideVolume:
            if (m_popups.IsVolumeVisible())
                m_popups.HideVolume();
            break;
        case WatchActionKind::kStepVolume:
            m_popups.StepVolume(static_cast<int>(action.wParam), false);
            break;
        // The remaining kinds are listed without a default, so a compiler that checks enum
        // switches can point out a new kind not handled here.
        case WatchActionKind::kSendShell:
        case WatchActionKind::kPostVideoPlayer:
        case WatchActionKind::kPanelOn:
        case WatchActionKind::kPanelOff:
        case WatchActionKind::kCloseMessageBox:
        case WatchActionKind::kSignalActivity:
        case WatchActionKind::kTrace:
        case WatchActionKind::kSleep:
            break;  // the thread carries these out itself, outside its lease
    }
}

HWND ShellWatchHost::ShellWindow() {
    return m_state.shellWindow;
}

void ShellWatchHost::OnUserIdle() {
    DevicePower::OnUserIdle();
}

}  // namespace hubcore
