// The handle map of the process (window handle -> the CWnd bound to it) and the message the
// library's window procedure is handling now on this thread.
#pragma once

#include <afxwin.h>

namespace nemar::mfc {

// The bound object, or null.
CWnd* PermanentWindow(HWND hwnd);
// Binds hwnd to window; false when either is bound already.
bool BindWindow(HWND hwnd, CWnd* window);
void UnbindWindow(HWND hwnd);
// A temporary object for a window no CWnd is bound to (kept while the window exists).
CWnd* TemporaryWindow(HWND hwnd);

// The object whose window is being created on this thread (CreateEx), bound by the window
// procedure at the window's first message.
void SetWindowInCreation(CWnd* window);

// The top-level window a window belongs to (itself when it is no child).
HWND TopLevelOf(HWND window);

struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
const CurrentMessage& CurrentMessageOfThread();

}  // namespace nemar::mfc
