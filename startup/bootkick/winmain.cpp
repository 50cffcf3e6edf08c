// bootkick's entry point: the program the device runs at boot.
#include "launcher_window.h"

#include "device/frame_message_loop.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (!bootkick::OpenLauncher(instance))
        return 0;
    int code = frame::RunMessageLoop();
    bootkick::CloseLauncher();
    return code;
}
