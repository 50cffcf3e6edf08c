// powerdown's entry point: the power-off choice pop-up.
#include "powerdown_window.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    return powerdown::PowerdownWinMain(instance, showCommand);
}
