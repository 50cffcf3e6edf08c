// listdemo: the outside list and text panels side by side, for trying them on the device (it
// is not on the main menu): the list browses the media folders, a text file chosen there is
// paged on the left. A second start brings the running one to the front.
#include "listdemo_window.h"

#include "device/frame_message_loop.h"
#include "device/frame_single_instance.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    frame::SingleInstance single(listdemo::kDemoInstance, commandLine);
    if (single.AnotherRuns())
        return 0;
    if (!listdemo::CreateDemoWindow(instance))
        return 1;
    return frame::RunMessageLoop();
}
