// The stored settings the shell applies at boot, and the parts of them a resume applies again:
// the clock's floor, the font defaults, the power-off type, the hold switch's reset, the
// button sound, S/PDIF, the volume, the sleep timer, the panel's picture and brightness, the
// menu movie and the content folders. GUI thread only.
#pragma once

#include <windows.h>

class NM_ShellState;

namespace hubcore {

class VolumeModel;

class BootSettings {
public:
    // Both must outlive the object.
    BootSettings(NM_ShellState& state, VolumeModel& volume);

    // Everything stored that the shell applies once at boot.
    void GetRegistryInfo();
    // "LCD Brightness" when it is 1..10.
    void ApplyStoredBrightness();
    // Puts the default menu movie back (and says so) when the stored one is gone.
    void CheckMenuMoviePath();
    // Notes whether the study content and game folders exist; true when that changed (or,
    // with initial, always once \NAND exists).
    bool CheckContentFolders(bool initial);

private:
    NM_ShellState& m_state;
    VolumeModel& m_volume;
};

}  // namespace hubcore
