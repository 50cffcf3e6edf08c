// The operations that bring the menu up and take the shell down, called from the start-up,
// the message protocol and the launcher.
#pragma once

#include <windows.h>

// Shows the menu window when it exists, else starts the menu host.
void OpenMenu();
// Brings an existing menu window to the screen (task bar hidden, foreground, focus).
void ShowMenuWindow();
// Hides the menu window; with showTaskBar also shows the system task bar.
void HideMenuAtExit(DWORD showTaskBar);
// Closes the button-sound, system-tray and WiFi-restoration programs and the menu, then the
// shell window.
void QuitShell();
// Hides and closes the boot launcher's window.
void CloseLauncherWindow();
// Starts the factory test program from the SD card and ends the shell; false without one.
bool RunFactoryTest();
// Reads SYSTEM "Start Program" (default 0, written back) and opens the menu when it is 0.
void OpenMenuUnlessStartProgram();
