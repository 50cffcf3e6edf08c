// hubcore's entry point: the resident shell, with the controller that runs the device.
#include "device_controller.h"
#include "shell_startup.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    UseDeviceController();
    return ShellWinMain(instance, previous, commandLine, showCommand);
}
