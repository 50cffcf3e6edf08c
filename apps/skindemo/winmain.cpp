// skindemo's entry point: a demonstration of the skin kit, installed in the device image but
// not offered by the set's menu (start it with `devicectl run`).
#include "demo_screen.h"

#include "device/frame_message_loop.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    skindemo::DemoScreen screen;
    if (!screen.Create(instance))
        return 1;
    return frame::RunMessageLoop();
}
