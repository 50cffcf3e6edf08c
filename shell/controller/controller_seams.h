// The controller's waits and the system power-off, in one place so that tests of the power-off
// and suspend sequences run them without the seconds of waiting and without switching the
// device off. The shell itself always uses Sleep and GwesPowerOffSystem.
#pragma once

#include <windows.h>

struct ControllerSeams {
    void (*sleep)(DWORD ms) = nullptr;
    void (*powerOffSystem)() = nullptr;
};

// Null members restore the real calls.
void SetControllerSeams(const ControllerSeams& seams);

void ControllerSleep(DWORD ms);
void ControllerPowerOffSystem();
