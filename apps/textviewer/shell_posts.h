// What leafread tells the shell: posted messages, nothing when the shell's window is missing.
#pragma once

#include "device/shell_link.h"

#include <windows.h>

namespace leafread {

// The shell's busy pop-up: shown (1) or hidden (0).
void ShowShellWait(bool shown);
// Holds (or releases) the panel's and the device's automatic switch-off for the viewer.
void HoldAutoOff(bool hold);

}  // namespace leafread
