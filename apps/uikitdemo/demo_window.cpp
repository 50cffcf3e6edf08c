// The demonstration window: each message calls one handler. The pointer is captured from the
// press to the release, so that a finger lifted outside the window still ends the press (the
// toolkit relies on the program for that).
#include "demo_window.h"

#include "demo_screen.h"

#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "uikit/ui_toolkit.h"

namespace uikitdemo {

namespace {

CUIToolkit g_toolkit;
DemoScreen* g_screen = nullptr;

frame::MessageResult OnCreate(HWND, WPARAM, LPARAM) {
    g_screen = new (std::nothrow) DemoScreen;
    if (!g_screen)
        return -1;
    g_screen->Create();
    return 0;
}

frame::MessageResult OnDestroy(HWND, WPARAM, LPARAM) {
    delete g_screen;
    g_screen = nullptr;
    PostQuitMessage(0);
    return 0;
}

LRESULT OnPaint(HWND hwnd, WPARAM, LPARAM) {
    return g_toolkit.OnPaint(hwnd, g_screen->Table());
}

LRESULT OnButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    SetCapture(hwnd);
    return g_toolkit.OnLButtonDown(hwnd, wParam, lParam, g_screen->Table());
}

LRESULT OnDoubleClick(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    SetCapture(hwnd);
    return g_toolkit.OnLButtonDblClk(hwnd, wParam, lParam, g_screen->Table());
}

LRESULT OnMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    return g_toolkit.OnMouseMove(hwnd, wParam, lParam, g_screen->Table());
}

LRESULT OnButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ReleaseCapture();
    return g_toolkit.OnLButtonUp(hwnd, wParam, lParam, g_screen->Table());
}

LRESULT OnDemoCommand(HWND hwnd, WPARAM id, LPARAM) {
    g_screen->OnCommand(hwnd, g_toolkit, static_cast<DWORD>(id));
    if (g_screen->ExitRequested())
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return 0;
}

// The screen's handlers run only while the screen exists, from WM_CREATE to WM_DESTROY; other
// times their messages go to DefWindowProcW.
template <LRESULT (*Handler)(HWND, WPARAM, LPARAM)>
frame::MessageResult WithScreen(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!g_screen)
        return std::nullopt;
    return Handler(hwnd, wParam, lParam);
}

constexpr frame::MessageRoute kDemoRoutes[] = {
    {WM_CREATE, OnCreate},
    {WM_DESTROY, OnDestroy},
    {WM_ERASEBKGND, frame::Answer<TRUE>},  // the table paints every pixel
    {WM_PAINT, WithScreen<OnPaint>},
    {WM_LBUTTONDOWN, WithScreen<OnButtonDown>},
    {WM_LBUTTONDBLCLK, WithScreen<OnDoubleClick>},
    {WM_MOUSEMOVE, WithScreen<OnMouseMove>},
    {WM_LBUTTONUP, WithScreen<OnButtonUp>},
    {kDemoCommand, WithScreen<OnDemoCommand>},
};

void BringToFront(HWND running, const WCHAR*) {
    SetForegroundWindow(running);
}

}  // namespace

const frame::InstanceRule kDemoInstance{nullptr, kDemoWindowClass, nullptr, BringToFront};

HWND CreateDemoWindow(HINSTANCE instance) {
    if (!frame::RegisterWindowClass(instance,
                                    {kDemoWindowClass, frame::TableProc<kDemoRoutes>, CS_DBLCLKS}))
        return nullptr;
    HWND hwnd = CreateWindowExW(0, kDemoWindowClass, u"uikitdemo: Ready", WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
    if (hwnd)
        UpdateWindow(hwnd);
    return hwnd;
}

}  // namespace uikitdemo
