// Pen and key input posted straight to a window (folder: platform/testing): the messages a
// window gets once devicehost has hit-tested a touch or the keys have been translated, without
// the panel or devicectl in between. A test of a touch on the panel itself uses devicectl tap.
#pragma once

#include <windef.h>

#include <vector>

namespace nemar::testing {

// One pen message: what the window gets for a touch going down, moving, coming up, or the
// second touch of a double tap.
enum class Pen { Down, Move, Up, DoubleTap };

struct PenStep {
    Pen pen;
    int x, y;  // client coordinates
};

// Posts one pen message at (x, y): WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONDBLCLK with
// MK_LBUTTON, or WM_LBUTTONUP.
void PostPen(HWND window, Pen pen, int x, int y);
// Posts the steps in order.
void PostPen(HWND window, const std::vector<PenStep>& steps);
// A tap: the pen down and up again at (x, y).
void PostTap(HWND window, int x, int y);

// Posts WM_KEYDOWN of a virtual key, as the hardware keys and dialog keys reach a window.
void PostKeyDown(HWND window, UINT virtualKey);

}  // namespace nemar::testing
