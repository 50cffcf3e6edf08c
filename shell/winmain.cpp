// hubcore's entry point: the resident shell, with the controller that runs the device.
#include "controller/device_controller.h"
#include "shell_startup.h"

#include "device/frame_message_loop.h"
#include "device/frame_single_instance.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    UseDeviceController();
    frame::SingleInstance single(kShellInstance, commandLine);
    if (!single.First() || !StartShell(instance))
        return 0;
    int code = frame::RunMessageLoop();
    NKDbgPrintfW(u"%s - Caution: Main Program Message Loop is closed!!!\r\n", u"WinMain");
    return code;
}
