// Talking to the resident shell and to the button-sound window. Both are found afresh by
// every call; a missing window makes the call do nothing.
#pragma once

#include <windows.h>

// The shell's window class: its identity for every program of the set.
inline constexpr WCHAR kShellWindowClass[] = u"E3C34CF2-FAFC-4769-A619-02D3C3B6C053";
// The button-sound window, found by its name.
inline constexpr WCHAR kButtonSoundWindowName[] = u"NEMAR_BTNSND";

#define WM_SHOW_WAIT_WINDOW 6579

HWND FindShellWindow();

// Posts WM_SHOW_WAIT_WINDOW (show, timeOut) to the shell; after a show, sleeps 10 ms so the
// wait window is up before the caller goes on.
void PostWaitWindow(WPARAM show, LPARAM timeOut);

// SendMessage to the shell, then a 1 ms sleep.
LRESULT SendToShell(UINT message, WPARAM wParam, LPARAM lParam);

// Posts WM_USER+1 to the button-sound window. The caller checks the "Button Sound" setting.
void PlayClickSound();
