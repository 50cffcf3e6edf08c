// tethermode's entry point: the USB-connection screen ("/L" at boot, "/M" from the shell).
#include "tether_window.h"

#include "device/frame_message_loop.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    if (!tethermode::OpenTetherScreen(instance, commandLine))
        return 0;
    // The screen ends by powering the device off or by the service exit; either way with 0.
    frame::RunMessageLoop();
    tethermode::CloseTetherScreen();
    return 0;
}
