// tethermode's entry point: the USB-connection screen ("/L" at boot, "/M" from the shell).
#include "tether_window.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    return tethermode::TetherModeWinMain(instance, commandLine);
}
