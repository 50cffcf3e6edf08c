// hubcore's entry point: the resident shell.
#include "shell_startup.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    return ShellWinMain(instance, previous, commandLine, showCommand);
}
