// datebook's window: the always-on-top month calendar the shell toggles by its class. It keeps
// the shown month and the button faces, repaints every second so the today mark follows the
// clock, steps months on its buttons and closes on a tap on the day grid.
#pragma once

#include <windows.h>

namespace datebook {

inline constexpr UINT kRepaintTimer = 1800;
inline constexpr UINT kRepaintMs = 1000;

// Registers the class, creates the window at its place and shows it; null on failure.
HWND OpenCalendar(HINSTANCE instance, int showCommand);

}  // namespace datebook
