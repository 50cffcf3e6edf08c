// The audio player's one window: its class, its creation, its window procedure in the order
// the player tests a message, and the exit path that saves everything.
#pragma once

#include <windows.h>

namespace tunora {

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 480;

// Registers the class, loads the title (string 1) and creates the window (WM_CREATE runs
// inside), then shows it. FALSE when the window was not made.
BOOL InitInstance(HINSTANCE instance, int showCommand);

LRESULT CALLBACK AudioWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Saves the settings and the lists, tells the shell, closes the file and frees the parts.
void ExitPlayer();

}  // namespace tunora
