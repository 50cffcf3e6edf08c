// uikitdemo: a screen with one of each compact-toolkit control, for trying the toolkit on the
// device (it is not on the main menu). A second start brings the running one to the front.
#include "demo_window.h"

#include "device/frame_message_loop.h"
#include "device/frame_single_instance.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    frame::SingleInstance single(uikitdemo::kDemoInstance, commandLine);
    if (single.AnotherRuns())
        return 0;
    if (!uikitdemo::CreateDemoWindow(instance))
        return 1;
    return frame::RunMessageLoop();
}
