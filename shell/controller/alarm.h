// The alarm that woke the device: on WM_ALARM_NOTIFICATION after an alarm boot (boot mode 3
// or 4) it unmutes to the alarm's volume, opens the menu, starts the alarm player and arms the
// timer that ends the ringing. GUI thread only.
#pragma once

#include <windows.h>

class NM_ShellState;
class ShellPopups;

namespace hubcore {

class VolumeModel;

// Minutes the alarm rings before the device goes off, by "Alarm Duration" (0 rings on).
DWORD AlarmRingMinutes(DWORD durationIndex);

class Alarm {
public:
    // All three must outlive the object.
    Alarm(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups);

    // Turns boot mode 3 into 1 and 4 into 2 and rings, unless TV-out runs; other boot modes
    // do nothing.
    void RunAlarmApp();

private:
    NM_ShellState& m_state;
    VolumeModel& m_volume;
    ShellPopups& m_popups;
};

}  // namespace hubcore
