// setdesk: the settings program. The shell starts it from the menu's Settings tile, and with
// "/HIDE" at boot to fill in the settings tree.
#include "settings_start.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    return setdesk::RunSettings(instance, commandLine);
}
