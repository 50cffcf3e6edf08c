// leafread's posts to the shell (see shell_posts.h).
#include "shell_posts.h"

#include "device/program_messages.h"

namespace leafread {

void ShowShellWait(bool shown) {
    PostToShell(WM_SHOW_WAIT_WINDOW, shown ? 1 : 0, 0);
}

void HoldAutoOff(bool hold) { HoldShellAutoOff(kProgramText, hold); }

}  // namespace leafread
