// bootkick's entry point: the program the device runs at boot.
#include "launcher_window.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return bootkick::LauncherWinMain(instance);
}
