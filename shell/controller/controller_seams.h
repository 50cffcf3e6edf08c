// The controller's waits and the system power-off, in one place so that tests of the power-off
// and suspend sequences run them without the seconds of waiting and without switching the
// device off. The shell itself leaves both members null: Sleep and GwesPowerOffSystem.
#pragma once

#include <windows.h>

namespace hubcore {

struct ControllerSeams {
    void (*sleep)(DWORD ms) = nullptr;
    void (*powerOffSystem)() = nullptr;

    // Each calls its member, or the real call when the member is null.
    void Wait(DWORD ms) const;
    void PowerOffSystem() const;
};

}  // namespace hubcore
