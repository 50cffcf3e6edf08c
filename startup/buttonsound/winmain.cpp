// NEMAR_BTNSND's entry point: the button-sound program the shell starts at boot, one on the
// device (its window is the sign of the running copy).
#include "button_sound_window.h"

#include "device/frame_message_loop.h"
#include "device/frame_single_instance.h"

#include <nemar/button_sound.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    const frame::InstanceRule rule{nullptr, nullptr, kButtonSoundWindowName, nullptr};
    frame::SingleInstance single(rule, commandLine);
    if (single.AnotherRuns())
        return 0;
    if (!buttonsound::OpenButtonSoundWindow(instance))
        return 0;
    return frame::RunMessageLoop();
}
