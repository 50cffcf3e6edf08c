// datebook's entry point: the month calendar. No single-instance guard: the shell finds the
// window by its class and closes it on a second calendar command.
#include "calendar_window.h"

#include "device/frame_message_loop.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    if (!datebook::OpenCalendar(instance, showCommand))
        return 0;
    return frame::RunMessageLoop();
}
