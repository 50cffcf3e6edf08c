// Touch auto-repeat of the audio player: a press on a repeating control starts timer 369 on
// the player's window, and while the finger stays the timer replays the press at the point it
// was made. The flag and the point belong to the player's window thread; these helpers only
// set them, so they can be called from any thread.
#pragma once

#include <windows.h>

inline constexpr UINT_PTR kKeyRepeatTimer = 369;
inline constexpr UINT kKeyRepeatPeriodMs = 300;

struct KeyRepeatState {
    bool held = false;
    POINT point{};  // where the repeated press was made, in client coordinates
};

// Starts timer 369 (300 ms) on the window and sets the held flag, keeping x = low 16 bits and
// y = high 16 bits of lParam.
void StartKeyRepeat(HWND window, WPARAM wParam, LPARAM lParam);
// Clears the held flag; the timer's handler kills the timer when it next finds the flag clear.
void StopKeyRepeat();
KeyRepeatState CurrentKeyRepeat();
