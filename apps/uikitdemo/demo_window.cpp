// The demonstration window: each message calls one handler. The pointer is captured from the
// press to the release, so that a finger lifted outside the window still ends the press (the
// toolkit relies on the program for that).
#include "demo_window.h"

#include "demo_screen.h"

#include "uikit/ui_toolkit.h"

namespace uikitdemo {

namespace {

CUIToolkit g_toolkit;
DemoScreen* g_screen = nullptr;

LRESULT OnCreate(HWND) {
    g_screen = new (std::nothrow) DemoScreen;
    if (!g_screen)
        return -1;
    g_screen->Create();
    return 0;
}

LRESULT OnDestroy() {
    delete g_screen;
    g_screen = nullptr;
    PostQuitMessage(0);
    return 0;
}

LRESULT OnPointer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UICTRL* table = g_screen->Table();
    switch (message) {
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            return g_toolkit.OnLButtonDown(hwnd, wParam, lParam, table);
        case WM_LBUTTONDBLCLK:
            SetCapture(hwnd);
            return g_toolkit.OnLButtonDblClk(hwnd, wParam, lParam, table);
        case WM_MOUSEMOVE:
            return g_toolkit.OnMouseMove(hwnd, wParam, lParam, table);
        default:
            ReleaseCapture();
            return g_toolkit.OnLButtonUp(hwnd, wParam, lParam, table);
    }
}

LRESULT OnDemoCommand(HWND hwnd, WPARAM id) {
    g_screen->OnCommand(hwnd, g_toolkit, static_cast<DWORD>(id));
    if (g_screen->ExitRequested())
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return 0;
}

LRESULT CALLBACK DemoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_CREATE:
            return OnCreate(hwnd);
        case WM_DESTROY:
            return OnDestroy();
        case WM_ERASEBKGND:
            return TRUE;  // the table paints every pixel
        default:
            break;
    }
    if (!g_screen)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            return g_toolkit.OnPaint(hwnd, g_screen->Table());
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return OnPointer(hwnd, message, wParam, lParam);
        case kDemoCommand:
            return OnDemoCommand(hwnd, wParam);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

HWND CreateDemoWindow(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DemoWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kDemoWindowClass;
    if (!RegisterClassW(&wc))
        return nullptr;
    HWND hwnd = CreateWindowExW(0, kDemoWindowClass, u"uikitdemo: Ready", WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
    if (hwnd)
        UpdateWindow(hwnd);
    return hwnd;
}

}  // namespace uikitdemo
