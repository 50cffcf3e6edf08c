// The launcher's window and process (see launcher_window.h).
#include "launcher_window.h"

#include "boot_road.h"
#include "launcher_device.h"
#include "launcher_input.h"
#include "launcher_message.h"

#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "device/usb_product_id.h"

#include <nemar/gdi_owners.h>
#include <pm.h>
#include <winnls.h>

namespace bootkick {

namespace {

// The ids tell the timers of the one window apart in OnTimer, so they must stay distinct.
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
    nemar::UniqueBitmap picture;
    // Set by ShowMessage and not cleared again; until then OnButtonDown ignores taps and OnPaint
    // draws nothing.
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
    // Posted, not sent, so the handler that calls this returns before OnDestroy runs.
    PostMessageW(window, WM_DESTROY, 0, 0);
}

// The message picture is drawn the first time the message shows: a boot that finds the shell
// never shows it, and drawing it first would put the fonts' loading before the host wait.
void DrawPictureOnce(HWND window) {
    // A picture that could not be made stays empty, so a later ShowMessage tries again, and
    // OnPaint checks for it before drawing.
    if (g_launcher.picture)
        return;
    nemar::WindowDC dc(window);
    g_launcher.picture = DrawMessagePicture(dc.get(), g_launcher.instance, g_launcher.language);
}

// RunBootRoad's Message outcome passes true for startTimers and OnResumeLaunch passes false, in
// which case neither the factory test timer nor the power key timer is set here.
void ShowMessage(HWND window, bool startTimers) {
    DrawPictureOnce(window);
    g_launcher.messageShown = true;
    MoveWindow(window, kMessageLeft, kMessageTop, kMessageWidth, kMessageHeight, TRUE);
    // Every tap on the screen reaches the message while it shows.
    SetCapture(window);
    if (startTimers) {
        SetTimer(window, kFactoryTestTimer, kFactoryTestTimerMs, nullptr);
        SetTimer(window, kPowerKeyTimer, kPowerKeyTimerMs, nullptr);
    }
    // The flag, picture and size are in place by now, so the paint this asks for shows the whole
    // message. The background need not be erased because the picture covers the window.
    InvalidateRect(window, nullptr, FALSE);
}

frame::MessageResult OnTimer(HWND window, WPARAM id, LPARAM) {
    // The device object holds nothing but the product id, so making one for each timer message
    // costs little.
    LauncherDevice device(g_launcher.productId);
    switch (id) {
    case kHostTimer:
        if (device.HostAttached()) {
            // The timer is stopped before the program starts, so that it does not keep firing and
            // start the program a second time. DestroyWindow then leads to OnDestroy, which ends
            // the message loop.
            KillTimer(window, kHostTimer);
            device.Start(kUsbScreenPath, kUsbScreenArgs);
            DestroyWindow(window);
        }
        break;
    case kFactoryTestTimer:
        if (ProgramPresent(kFactoryTestPath)) {
            // Stopping the timer makes this a single start. Unlike the host case, the window and
            // its message stay.
            KillTimer(window, kFactoryTestTimer);
            device.Start(kFactoryTestPath, u"");
        }
        break;
    case kPowerKeyTimer:
        // A failed read counts as code 0, which is not the power key, so it breaks the hold. With
        // a poll each 100 ms, the seventh in a row comes after roughly 700 ms.
        if (std::optional<BYTE> code = ReadKeyCode();
            g_launcher.powerKey.Poll(code.value_or(0))) {
            NKDbgPrintfW(u"[LAUNCHER APP] Power off system\n");
            GwesPowerOffSystem();
        }
        break;
    default:
        break;
    }
    return 0;
}

frame::MessageResult OnButtonDown(HWND window, WPARAM, LPARAM lParam) {
    if (!g_launcher.messageShown)
        return 0;
    // With the mouse captured, taps left of or above the window arrive with negative coordinates.
    // The cast to short keeps the sign: without it, -5 would be read as 65531.
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (InOkButton(x, y)) {
        g_launcher.okPressed = true;
        RECT button = kOkButton;
        // Only the button's rectangle is repainted, which is enough to show its pressed state. The
        // tap does not go to the corner sequence, so its progress is untouched.
        InvalidateRect(window, &button, FALSE);
        return 0;
    }
    if (g_launcher.corners.Press(x, y))
        EndLauncher(window);
    return 0;
}

frame::MessageResult OnButtonUp(HWND window, WPARAM, LPARAM) {
    // Where the release happens does not matter: once the press was on the OK button, lifting
    // anywhere ends the launcher.
    if (g_launcher.okPressed)
        EndLauncher(window);
    return 0;
}

frame::MessageResult OnResumeLaunch(HWND window, WPARAM wParam, LPARAM) {
    NKDbgPrintfW(u"[LAUNCHER APP] Receive 'WM_RESUME_LAUNCH' message\n");
    // The value 1 ends the launcher. With other values the recovery goes on from the factory test
    // program, and the message shows only if that cannot be started.
    if (wParam == 1) {
        DestroyWindow(window);
        return 0;
    }
    LauncherDevice device(g_launcher.productId);
    if (ResumeRecovery(device) == BootOutcome::Message)
        ShowMessage(window, false);
    return 0;
}

void DrawPicture(HDC dc) {
    nemar::UniqueDC memory(CreateCompatibleDC(dc));
    // Declared after the memory DC, so it is destroyed first, while that DC still exists.
    nemar::ObjectSelection picture(memory.get(), g_launcher.picture.get());
    BitBlt(dc, 0, 0, kMessageWidth, kMessageHeight, memory.get(), 0, 0, SRCCOPY);
}

frame::MessageResult OnPaint(HWND window, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even when there is nothing to draw: they mark the area as
    // painted, and without them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    if (g_launcher.messageShown && g_launcher.picture) {
        DrawPicture(dc);
        // The button goes on after the picture, which would otherwise cover it.
        DrawOkButton(dc, g_launcher.instance, g_launcher.language, g_launcher.okPressed);
    }
    EndPaint(window, &paint);
    return 0;
}

// Reached both through DestroyWindow and through the message EndLauncher posts. KillTimer merely
// fails for a timer that was not set, so it does not matter which of them are running.
frame::MessageResult OnDestroy(HWND window, WPARAM, LPARAM) {
    KillTimer(window, kHostTimer);
    KillTimer(window, kFactoryTestTimer);
    KillTimer(window, kPowerKeyTimer);
    PostQuitMessage(0);
    return 0;
}

// A message the window is to handle needs a row here, as this table is what TableProc is built on.
constexpr frame::MessageRoute kLauncherRoutes[] = {
    {WM_TIMER, OnTimer},
    {WM_LBUTTONDOWN, OnButtonDown},
    {WM_LBUTTONUP, OnButtonUp},
    {WM_PAINT, OnPaint},
    {WM_DESTROY, OnDestroy},
    {WM_FIRMWARE_UPGRADE, OnResumeLaunch},
};

HWND CreateLauncherWindow(HINSTANCE instance) {
    frame::RegisterWindowClass(instance, {kLauncherWindowClass, frame::TableProc<kLauncherRoutes>});
    // The window is created at size 0 x 0, so nothing is seen of it until ShowMessage moves and
    // sizes it.
    return CreateWindowExW(kLauncherExStyle, kLauncherWindowClass, kLauncherName, WS_VISIBLE, 0,
                           0, 0, 0, nullptr, nullptr, instance, nullptr);
}

}  // namespace

bool OpenLauncher(HINSTANCE instance) {
    // These fields are filled before the window exists because its handlers read them from
    // g_launcher.
    g_launcher.instance = instance;
    g_launcher.productId = ReadUsbProductId(u"[LAUNCHER APP] ");
    g_launcher.language = PRIMARYLANGID(GetSystemDefaultLangID());
    NKDbgPrintfW(u"[LAUNCHER APP] UMS PID : 0x%X\n", g_launcher.productId);

    HWND window = CreateLauncherWindow(instance);
    if (!window) {
        NKDbgPrintfW(u"[LAUNCHER APP] Failed to CreateWindowEx()\n");
        return false;
    }
    ShowWindow(window, SW_SHOW);
    // Timer messages are handled only once they are dispatched, so this watch takes effect in the
    // message loop, after the road has made its own host tests.
    SetTimer(window, kHostTimer, kHostTimerMs, nullptr);

    LauncherDevice device(g_launcher.productId);
    switch (RunBootRoad(g_launcher.productId, OnExternalPower(), device)) {
    case BootOutcome::UsbScreen:
    case BootOutcome::Shell:
    case BootOutcome::FactoryTest:
        // The caller runs no message loop after false, so the closing work is done here.
        CloseLauncher();
        return false;
    case BootOutcome::Updater:
        break;  // the updater answers with WM_FIRMWARE_UPGRADE
    case BootOutcome::Message:
        ShowMessage(window, true);
        break;
    }
    return true;
}

void CloseLauncher() {
    // Frees the bitmap now instead of leaving it to the destruction of the global at process exit.
    // An empty picture is fine here, as when the message was never shown.
    g_launcher.picture.reset();
    TraceExit();
}

}  // namespace bootkick
