// The shell window: a hidden top-level window whose class name is the shell's identity for
// every other program. Its procedure hands each message of the shell's protocol to one handler.
#pragma once

#include <windows.h>

inline constexpr DWORD kShellWindowExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE |
                                             WS_EX_NOANIMATION;

// The module instance the shell runs with (kept for the pop-up windows' resources).
HINSTANCE ShellInstance();

bool RegisterShellClass(HINSTANCE instance, const WCHAR* className);
// Registers the class and creates the window (WM_CREATE runs the start-up); false when either
// fails.
bool CreateShellWindow(HINSTANCE instance);

LRESULT CALLBACK ShellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// WM_CREATE and WM_DESTROY.
void OnShellCreate(HWND window);
void OnShellDestroy();
