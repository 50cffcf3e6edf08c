// Talking to the resident shell and to the button-sound window. Both are found afresh by
// every call; a missing window makes the call do nothing.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

HWND FindShellWindow();

// PostMessage to the shell; nothing when it is not running.
void PostToShell(UINT message, WPARAM wParam, LPARAM lParam);

// WM_LCD_AUTOOFF_STATE and WM_POWER_AUTOOFF_STATE for the program (its kProgram id): true holds
// the panel's and the device's automatic switch-off, false releases them.
void HoldShellAutoOff(WPARAM program, bool hold);

// Posts WM_SHOW_WAIT_WINDOW (show, timeOut) to the shell; after a show, sleeps 10 ms so the
// wait window is up before the caller goes on.
void PostWaitWindow(WPARAM show, LPARAM timeOut);

// SendMessage to the shell, then a 1 ms sleep.
LRESULT SendToShell(UINT message, WPARAM wParam, LPARAM lParam);

// PlayClickSound, the click of the button-sound window: nemar/button_sound.h.
