// uikitdemo: a screen with one of each compact-toolkit control, for trying the toolkit on the
// device (it is not on the main menu). A second start brings the running one to the front.
#include "demo_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (HWND running = FindWindowW(uikitdemo::kDemoWindowClass, nullptr)) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!uikitdemo::CreateDemoWindow(instance))
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
