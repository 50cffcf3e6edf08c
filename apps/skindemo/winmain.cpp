// skindemo's entry point: a demonstration of the skin kit, installed in the device image but
// not offered by the set's menu (start it with `devicectl run`).
#include "demo_screen.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    skindemo::DemoScreen screen;
    if (!screen.Create(instance))
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
