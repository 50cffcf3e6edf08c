// Touch auto-repeat: a press on a repeating control starts timer 369 on the window, and while
// the finger stays the timer replays the press at the point it was made. The audio player
// handles the timer in its window procedure (StartKeyRepeat); the settings program and the
// video player let the timer's own callback replay the press (StartTouchRepeat). Both forms
// share one flag and point, so only one repeat runs at a time in a process. The helpers that
// only set the state can be called from any thread.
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

// Starts timer 369 (300 ms) on the window with a callback that, while the held flag stays set,
// sends the window WM_LBUTTONDOWN with wParam 0 (a repeat: no click sound) at the remembered
// point, and kills the timer once the flag is clear.
void StartTouchRepeat(HWND window, WPARAM wParam, LPARAM lParam);
// Clears the held flag and kills timer 369 when the window exists.
void StopTouchRepeat(HWND window);
