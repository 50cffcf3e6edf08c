// The shell window: a hidden top-level window whose class name is the shell's identity for
// every other program. Its procedure hands each message of the shell's protocol to one handler.
#pragma once

#include <windows.h>

#include <optional>

inline constexpr DWORD kShellWindowExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE |
                                             WS_EX_NOANIMATION;

// The module instance the shell runs with (kept for the pop-up windows' resources).
HINSTANCE ShellInstance();

bool RegisterShellClass(HINSTANCE instance, const WCHAR* className);
// Registers the class and creates the window (WM_CREATE runs the start-up); false when either
// fails.
bool CreateShellWindow(HINSTANCE instance);

LRESULT CALLBACK ShellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// WM_CREATE, WM_CLOSE and WM_DESTROY. A close taken while a message box is up closes the box and
// comes again after the box's call has returned, so nothing is torn down beneath it.
void OnShellCreate(HWND window);
std::optional<LRESULT> OnShellClose(HWND window, WPARAM, LPARAM);
void OnShellDestroy();
