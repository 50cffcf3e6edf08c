// The messages the menu host exchanges with the shell and the settings program, and the two
// ways it talks to the shell.
#pragma once

#include <windows.h>

// The menu's window name: the shell and a second start find the running menu by it.
inline constexpr WCHAR kMenuWindowName[] = u"D4723B30-8C72-4498-9254-FC3BD60579AB";

#define WM_ACTIVATE_INSTANCE 0x9001
#define WM_CHANGE_LANGUAGE 4056

// The menu command that makes the shell quit.
inline constexpr WPARAM kMenuCommandQuit = 0xFFFF;

// "MAIN_TO_FLASH" codes.
inline constexpr WPARAM kMovieContentChanged = 1;
inline constexpr WPARAM kMovieDropTouches = 4;
inline constexpr WPARAM kMoviePause = 5;
inline constexpr WPARAM kMovieResume = 6;

// The registered messages, registered when the program loads and again by RegisterMenuMessages
// (the device gives the same numbers each time; a test's fresh device may give others).
struct MenuRegisteredMessages {
    UINT flashToMain;       // "FLASH_TO_MAIN": menu -> shell, the command index
    UINT mainToFlash;       // "MAIN_TO_FLASH": shell -> menu, the codes above
    UINT changeTheme;       // "WM_CHANGE_THEME": the movie path may have changed
    UINT changeButtonEffect;  // "WM_CHANGE_BTNEFFECT": the button sound setting changed
};
const MenuRegisteredMessages& MenuMessages();
void RegisterMenuMessages();

// Posts "FLASH_TO_MAIN"(index, 0) to the shell when its window exists (else the command is
// lost), then drops the mouse messages queued for the movie's window.
void PostToShell(WPARAM index, HWND movieWindow);
// Removes every mouse message (WM_MOUSEMOVE..WM_MOUSELAST) queued for the window, so that a
// burst of taps counts once.
void RemoveQueuedMouseMessages(HWND window);
