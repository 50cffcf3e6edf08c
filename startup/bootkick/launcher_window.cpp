// The launcher's window and process (see launcher_window.h).
#include "launcher_window.h"

#include "boot_road.h"
#include "launcher_device.h"
#include "launcher_input.h"
#include "launcher_message.h"

#include "device/usb_product_id.h"

#include <pm.h>
#include <winnls.h>

namespace bootkick {

namespace {

constexpr UINT_PTR kHostTimer = 1;
constexpr UINT_PTR kFactoryTestTimer = 2;
constexpr UINT_PTR kPowerKeyTimer = 3;
constexpr UINT kHostTimerMs = 300;
constexpr UINT kFactoryTestTimerMs = 300;
constexpr UINT kPowerKeyTimerMs = 100;

// Topmost, and never animated when it appears.
constexpr DWORD kLauncherExStyle = WS_EX_NOANIMATION | WS_EX_TOPMOST;

// The one launcher window of the process and what it shows.
struct Launcher {
    HINSTANCE instance = nullptr;
    DWORD productId = 0;
    WORD language = 0;
    HBITMAP picture = nullptr;
    bool messageShown = false;
    bool okPressed = false;
    CornerSequence corners;
    PowerKeyHold powerKey;
};

Launcher g_launcher;

void TraceExit() {
    NKDbgPrintfW(u"[LAUNCHER APP] Exit application.\n");
}

// Ends the launcher: WM_DESTROY stops the timers and leaves the message loop.
void EndLauncher(HWND window) {
    PostMessageW(window, WM_DESTROY, 0, 0);
}

void ShowMessage(HWND window, bool startTimers) {
    g_launcher.messageShown = true;
    MoveWindow(window, kMessageLeft, kMessageTop, kMessageWidth, kMessageHeight, TRUE);
    // Every tap on the screen reaches the message while it shows.
    SetCapture(window);
    if (startTimers) {
        SetTimer(window, kFactoryTestTimer, kFactoryTestTimerMs, nullptr);
        SetTimer(window, kPowerKeyTimer, kPowerKeyTimerMs, nullptr);
    }
    InvalidateRect(window, nullptr, FALSE);
}

void OnCreate(HWND window) {
    HDC dc = GetDC(window);
    g_launcher.picture = DrawMessagePicture(dc, g_launcher.instance, g_launcher.language);
    ReleaseDC(window, dc);
}

void OnTimer(HWND window, UINT_PTR id) {
    LauncherDevice device(g_launcher.productId);
    switch (id) {
    case kHostTimer:
        if (device.HostAttached()) {
            KillTimer(window, kHostTimer);
            device.Start(kUsbScreenPath, kUsbScreenArgs);
            DestroyWindow(window);
        }
        break;
    case kFactoryTestTimer:
        if (ProgramPresent(kFactoryTestPath)) {
            KillTimer(window, kFactoryTestTimer);
            device.Start(kFactoryTestPath, u"");
        }
        break;
    case kPowerKeyTimer:
        if (std::optional<BYTE> code = ReadKeyCode();
            g_launcher.powerKey.Poll(code.value_or(0))) {
            NKDbgPrintfW(u"[LAUNCHER APP] Power off system\n");
            GwesPowerOffSystem();
        }
        break;
    default:
        break;
    }
}

void OnButtonDown(HWND window, int x, int y) {
    if (!g_launcher.messageShown)
        return;
    if (InOkButton(x, y)) {
        g_launcher.okPressed = true;
        RECT button = kOkButton;
        InvalidateRect(window, &button, FALSE);
        return;
    }
    if (g_launcher.corners.Press(x, y))
        EndLauncher(window);
}

void OnButtonUp(HWND window) {
    if (g_launcher.okPressed)
        EndLauncher(window);
}

void OnResumeLaunch(HWND window, WPARAM wParam) {
    NKDbgPrintfW(u"[LAUNCHER APP] Receive 'WM_RESUME_LAUNCH' message\n");
    if (wParam == 1) {
        DestroyWindow(window);
        return;
    }
    LauncherDevice device(g_launcher.productId);
    if (ResumeRecovery(device) == BootOutcome::Message)
        ShowMessage(window, false);
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (g_launcher.messageShown && g_launcher.picture) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, g_launcher.picture);
        BitBlt(dc, 0, 0, kMessageWidth, kMessageHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        DrawOkButton(dc, g_launcher.instance, g_launcher.language, g_launcher.okPressed);
    }
    EndPaint(window, &paint);
}

void OnDestroy(HWND window) {
    KillTimer(window, kHostTimer);
    KillTimer(window, kFactoryTestTimer);
    KillTimer(window, kPowerKeyTimer);
    PostQuitMessage(0);
}

LRESULT CALLBACK LauncherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_TIMER:
        OnTimer(window, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(window, static_cast<short>(LOWORD(lParam)),
                     static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(window);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    case WM_FIRMWARE_UPGRADE:
        OnResumeLaunch(window, wParam);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateLauncherWindow(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = LauncherProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kLauncherWindowClass;
    RegisterClassW(&windowClass);
    return CreateWindowExW(kLauncherExStyle, kLauncherWindowClass, kLauncherName, WS_VISIBLE, 0,
                           0, 0, 0, nullptr, nullptr, instance, nullptr);
}

int RunMessageLoop() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int LauncherWinMain(HINSTANCE instance) {
    g_launcher.instance = instance;
    g_launcher.productId = ReadUsbProductId(u"[LAUNCHER APP] ");
    g_launcher.language = PRIMARYLANGID(GetSystemDefaultLangID());
    NKDbgPrintfW(u"[LAUNCHER APP] UMS PID : 0x%X\n", g_launcher.productId);

    HWND window = CreateLauncherWindow(instance);
    if (!window) {
        NKDbgPrintfW(u"[LAUNCHER APP] Failed to CreateWindowEx()\n");
        return 0;
    }
    ShowWindow(window, SW_SHOW);
    SetTimer(window, kHostTimer, kHostTimerMs, nullptr);

    LauncherDevice device(g_launcher.productId);
    switch (RunBootRoad(g_launcher.productId, OnExternalPower(), device)) {
    case BootOutcome::UsbScreen:
    case BootOutcome::Shell:
    case BootOutcome::FactoryTest:
        TraceExit();
        return 0;
    case BootOutcome::Updater:
        break;  // the updater answers with WM_FIRMWARE_UPGRADE
    case BootOutcome::Message:
        ShowMessage(window, true);
        break;
    }
    int code = RunMessageLoop();
    if (g_launcher.picture)
        DeleteObject(g_launcher.picture);
    TraceExit();
    return code;
}

}  // namespace bootkick
