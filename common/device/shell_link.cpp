/*
 * Finds the shell's window by class name and hands it messages, either posted without waiting or
 * sent for an answer. PostWaitWindow does its own lookup so that it sleeps only when there is a
 * shell.
 */
#include "device/shell_link.h"

HWND FindShellWindow() { return FindWindowW(kShellWindowClass, nullptr); }

void PostToShell(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND shell = FindShellWindow())
        PostMessageW(shell, message, wParam, lParam);
}

void HoldShellAutoOff(WPARAM program, bool hold) {
    PostToShell(WM_LCD_AUTOOFF_STATE, program, hold ? 1 : 0);
    PostToShell(WM_POWER_AUTOOFF_STATE, program, hold ? 1 : 0);
}

void PostWaitWindow(WPARAM show, LPARAM timeOut) {
    HWND shell = FindShellWindow();
    if (!shell) return;
    PostMessageW(shell, WM_SHOW_WAIT_WINDOW, show, timeOut);
    if (show) Sleep(10);
}

LRESULT SendToShell(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND shell = FindShellWindow();
    if (!shell) return 0;
    // Blocks until the shell has handled the message. A result of 0 can also mean that no shell
    // was found.
    LRESULT result = SendMessageW(shell, message, wParam, lParam);
    Sleep(1);
    return result;
}
