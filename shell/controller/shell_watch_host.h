// What the watcher threads reach of the shell (WatchHost): the state record, the answers the
// device-watch step asks of the shell, the actions that need the shell window or the volume
// pop-up, and the power manager's idle transition. Runs on the watcher threads, inside their
// lease (watchers/device_watcher.h); the controller stops the threads, or cuts them off, before
// the objects referenced here go.
#pragma once

#include "watchers/device_watcher.h"

#include <windows.h>

class NM_ShellState;
class ShellPopups;

namespace hubcore {

class VolumeModel;

class ShellWatchHost : public WatchHost {
public:
    // All three must outlive the object.
    ShellWatchHost(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups);

    NM_ShellState& State() override { return m_state; }
    bool ImageViewerRunning() override;
    DWORD AudioOutMode() override;
    HWND ShellWindow() override;
    void Execute(const WatchAction& action) override;
    void OnUserIdle() override;

private:
    NM_ShellState& m_state;
    VolumeModel& m_volume;
    ShellPopups& m_popups;
};

}  // namespace hubcore
