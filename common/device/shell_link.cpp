#include "device/shell_link.h"

HWND FindShellWindow() { return FindWindowW(kShellWindowClass, nullptr); }

void PostWaitWindow(WPARAM show, LPARAM timeOut) {
    HWND shell = FindShellWindow();
    if (!shell) return;
    PostMessageW(shell, WM_SHOW_WAIT_WINDOW, show, timeOut);
    if (show) Sleep(10);
}

LRESULT SendToShell(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND shell = FindShellWindow();
    if (!shell) return 0;
    LRESULT result = SendMessageW(shell, message, wParam, lParam);
    Sleep(1);
    return result;
}
