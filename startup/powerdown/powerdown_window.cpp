// The power-off pop-up's window and process (see powerdown_window.h).
#include "powerdown_window.h"

#include "power_choice.h"
#include "powerdown_layout.h"
#include "powerdown_paint.h"

#include "device/drawing_helpers.h"
#include "device/settings_registry.h"
#include "device/shell_link.h"

namespace powerdown {

namespace {

constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

struct Popup {
    HINSTANCE instance = nullptr;
    UINT changeButtonEffect = 0;
    std::u16string face;
    bool buttonSound = true;
    int pressed = kNoButton;
    BackBuffer buffer;
};

Popup g_popup;

bool ReadButtonSound() {
    return RegGetDwordValue(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", u"Button Sound", 1) !=
           0;
}

void RedrawButton(HWND window, int button) {
    if (button == kNoButton)
        return;
    RECT rect = kButtonRects[button];
    RedrawWindowRect(window, FALSE, &rect);
}

void OnButtonDown(HWND window, int x, int y) {
    SetCapture(window);
    int button = ButtonAt(x, y);
    if (button == kNoButton)
        return;
    if (g_popup.buttonSound)
        PlayClickSound();
    g_popup.pressed = button;
    RedrawButton(window, button);
}

void OnMouseMove(HWND window, int x, int y) {
    int pressed = g_popup.pressed;
    if (pressed == kNoButton || InButton(pressed, x, y))
        return;
    g_popup.pressed = kNoButton;
    RedrawButton(window, pressed);
}

void OnButtonUp(HWND window, int x, int y) {
    ReleaseCapture();
    int pressed = g_popup.pressed;
    if (pressed == kNoButton || !InButton(pressed, x, y))
        return;
    g_popup.pressed = kNoButton;
    RedrawButton(window, pressed);
    PostMessageW(window, WM_SYSTEMOFF_SELECT, static_cast<WPARAM>(pressed), 0);
}

void OnPaint(HWND window) {
    if (!g_popup.buffer.memoryDC) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return;
    }
    PaintPopup(g_popup.buffer.memoryDC, g_popup.instance, g_popup.face, g_popup.pressed);
    PaintFromBackBuffer(window, g_popup.buffer.memoryDC);
}

void OnDestroy() {
    if (GetCapture())
        ReleaseCapture();
    ReleaseBackBuffer(&g_popup.buffer);
    PostQuitMessage(0);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (message != 0 && message == g_popup.changeButtonEffect) {
        g_popup.buttonSound = ReadButtonSound();
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        g_popup.face = PopupFontFace();
        g_popup.buttonSound = ReadButtonSound();
        CreateBackBuffer(window, &g_popup.buffer);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_ACTIVATE:
        // Tapping elsewhere or another window coming forward dismisses the pop-up.
        if (LOWORD(wParam) == WA_INACTIVE)
            PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(window, x, y);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(window, x, y);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(window, x, y);
        return 0;
    case WM_REQUEST_EXIT:
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_ACTIVATE_INSTANCE:
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(window) | 1));
        return 0;
    case WM_SYSTEMOFF_SELECT:
        CarryOutChoice(static_cast<int>(wParam));
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Closes the single-instance mutex whichever way WinMain returns.
class MutexHolder {
public:
    explicit MutexHolder(HANDLE mutex) : m_mutex(mutex) {}
    ~MutexHolder() {
        if (m_mutex)
            CloseHandle(m_mutex);
    }
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

private:
    HANDLE m_mutex;
};

HWND CreatePopup(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PopupProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kPowerOffScreenWindowClass;
    RegisterClassW(&windowClass);
    POINT origin =
        PopupOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return CreateWindowExW(kPopupExStyle, kPowerOffScreenWindowClass, kPowerOffScreenWindowName,
                           WS_POPUP | WS_VISIBLE, origin.x, origin.y, kPopupWidth, kPopupHeight,
                           nullptr, nullptr, instance, nullptr);
}

}  // namespace

int PowerdownWinMain(HINSTANCE instance, int showCommand) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kPopupMutex);
    bool running = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    MutexHolder holder(mutex);
    if (running) {
        HWND first = FindWindowW(kPowerOffScreenWindowClass, kPowerOffScreenWindowName);
        if (first && GetForegroundWindow() != first)
            PostMessageW(first, WM_ACTIVATE_INSTANCE, 0, 0);
        return 0;
    }
    g_popup.instance = instance;
    g_popup.changeButtonEffect = RegisterWindowMessageW(kChangeButtonEffectMessage);
    HWND window = CreatePopup(instance);
    if (!window)
        return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);

    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace powerdown
