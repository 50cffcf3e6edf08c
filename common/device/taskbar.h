// Showing and hiding the system task bar ("HHTaskBar") and the work area that goes with it.
// The user's task-bar settings live in the shell's registry keys while the bar is shown and
// are parked in NEMAR\CONFIG\SYSTEM while a program hides it.
#pragma once

#include <windows.h>

// tvMode: 0 the panel, 1 NTSC, 2 PAL.
void SetTaskBarVisible(BOOL show, int tvMode);
void ShowTaskBar();
// True while the system task bar exists: the Windows CE desktop runs.
bool HasSystemTaskBar();
void HideTaskBar(int tvMode);
