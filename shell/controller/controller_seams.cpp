// The controller's waits and power-off call.
#include "controller/controller_seams.h"

#include <pm.h>

namespace hubcore {

void ControllerSeams::Wait(DWORD ms) const {
    if (sleep)
        sleep(ms);
    else
        Sleep(ms);
}

void ControllerSeams::PowerOffSystem() const {
    if (powerOffSystem)
        powerOffSystem();
    else
        GwesPowerOffSystem();
}

}  // namespace hubcore
