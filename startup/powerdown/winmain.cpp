// powerdown's entry point: the power-off choice pop-up, one at a time on the device.
#include "powerdown_window.h"

#include "device/frame_message_loop.h"
#include "device/frame_single_instance.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    frame::SingleInstance single(powerdown::kPopupInstance, commandLine);
    if (single.AnotherRuns())
        return 0;
    if (!powerdown::OpenPopup(instance, showCommand))
        return 0;
    return frame::RunMessageLoop();
}
