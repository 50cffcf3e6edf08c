// Painting a program's fixed control table into a DC of its own (a back buffer) with a DC of
// the window as the reference DC the toolkit makes its bitmap DCs from.
//
// Programs include this as "uikit/skin_text_on_window.h".
#pragma once

#include "uikit/ui_toolkit.h"

// GetDC(window), toolkit->Paint(window DC, target, update, table), ReleaseDC. 0.
int DrawSkinTextOnWindow(CUIToolkit* toolkit, UICTRL* table, HWND window, HDC target,
                         const RECT* update);
