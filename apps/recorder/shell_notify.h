// What the recorder tells the shell: posted messages, nothing when the shell is not running.
#pragma once

#include "device/shell_link.h"

#include <windows.h>

namespace voxcap {

// WM_LCD_AUTOOFF_STATE and WM_POWER_AUTOOFF_STATE with ProgramID 5: 1 holds the automatic
// power-off while recording or playing, 0 releases it.
void HoldAutoOff(bool hold);

}  // namespace voxcap
