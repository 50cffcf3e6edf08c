// Talking to the resident shell and to the button-sound window. Both are found afresh by
// every call; a missing window makes the call do nothing.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

HWND FindShellWindow();

// Posts WM_SHOW_WAIT_WINDOW (show, timeOut) to the shell; after a show, sleeps 10 ms so the
// wait window is up before the caller goes on.
void PostWaitWindow(WPARAM show, LPARAM timeOut);

// SendMessage to the shell, then a 1 ms sleep.
LRESULT SendToShell(UINT message, WPARAM wParam, LPARAM lParam);

// PlayClickSound, the click of the button-sound window: nemar/button_sound.h.
