// The controller's waits and power-off call.
#include "controller/controller_seams.h"

#include <pm.h>

#include <atomic>

namespace {
std::atomic<void (*)(DWORD)> g_sleep{nullptr};
std::atomic<void (*)()> g_powerOff{nullptr};
}  // namespace

void SetControllerSeams(const ControllerSeams& seams) {
    g_sleep.store(seams.sleep);
    g_powerOff.store(seams.powerOffSystem);
}

void ControllerSleep(DWORD ms) {
    if (auto sleep = g_sleep.load())
        sleep(ms);
    else
        Sleep(ms);
}

void ControllerPowerOffSystem() {
    if (auto powerOff = g_powerOff.load())
        powerOff();
    else
        GwesPowerOffSystem();
}
