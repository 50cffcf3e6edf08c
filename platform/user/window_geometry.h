// Moving, sizing, stacking, showing and hiding windows, shared by SetWindowPos, ShowWindow,
// CreateWindowEx and DestroyWindow.
#pragma once

#include <winuser.h>

namespace nemar::user {

// SetWindowPos without the argument checks: applies the change, invalidates what it exposes,
// sends WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE and
// WM_SIZE) and moves the activation when a top-level window is shown or hidden.
BOOL ApplyWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// The work area of the screen (SPI_GETWORKAREA), where maximised windows go.
RECT WorkArea();

}  // namespace nemar::user
