// leafread's posts to the shell (see shell_posts.h).
#include "shell_posts.h"

#include "device/program_messages.h"

namespace leafread {

void PostToShell(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND shell = FindWindowW(kShellWindowClass, nullptr))
        PostMessageW(shell, message, wParam, lParam);
}

void ShowShellWait(bool shown) {
    PostToShell(WM_SHOW_WAIT_WINDOW, shown ? 1 : 0, 0);
}

void HoldAutoOff(bool hold) {
    PostToShell(WM_LCD_AUTOOFF_STATE, kProgramText, hold ? 1 : 0);
    PostToShell(WM_POWER_AUTOOFF_STATE, kProgramText, hold ? 1 : 0);
}

}  // namespace leafread
