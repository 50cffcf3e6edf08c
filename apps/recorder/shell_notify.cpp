// Posts to the shell's window, found afresh for each message.
#include "shell_notify.h"

#include "device/program_messages.h"
#include "device/shell_link.h"

namespace voxcap {

void PostToShell(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND shell = FindShellWindow())
        PostMessageW(shell, message, wParam, lParam);
}

void HoldAutoOff(bool hold) {
    PostToShell(WM_LCD_AUTOOFF_STATE, kProgramRecorder, hold ? 1 : 0);
    PostToShell(WM_POWER_AUTOOFF_STATE, kProgramRecorder, hold ? 1 : 0);
}

}  // namespace voxcap
