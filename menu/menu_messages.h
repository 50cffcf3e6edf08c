// The registered messages the menu host uses, and the two ways it talks to the shell. The
// messages, codes and window name it shares with the shell and the settings program are in
// "device/program_messages.h", included here.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

// The registered messages, registered when the program loads and again by RegisterMenuMessages
// (the device gives the same numbers each time; a test's fresh device may give others).
struct MenuRegisteredMessages {
    UINT flashToMain;         // kFlashToMainMessage: menu -> shell, the command index
    UINT mainToFlash;         // kMainToFlashMessage: shell -> menu, the kMovie* codes
    UINT changeTheme;         // kChangeThemeMessage: the movie path may have changed
    UINT changeButtonEffect;  // kChangeButtonEffectMessage: the button sound setting changed
};
const MenuRegisteredMessages& MenuMessages();
void RegisterMenuMessages();

// Posts "FLASH_TO_MAIN"(index, 0) to the shell when its window exists (else the command is
// lost), then drops the mouse messages queued for the movie's window.
void PostToShell(WPARAM index, HWND movieWindow);
// Removes every mouse message (WM_MOUSEMOVE..WM_MOUSELAST) queued for the window, so that a
// burst of taps counts once.
void RemoveQueuedMouseMessages(HWND window);
