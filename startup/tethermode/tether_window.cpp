// The USB screen's window and process (see tether_window.h).
#include "tether_window.h"

#include "power_settings_guard.h"
#include "tether_device.h"
#include "tether_screen.h"
#include "tether_session.h"

#include "device/usb_product_id.h"

#include <pm.h>

namespace tethermode {

namespace {

constexpr UINT_PTR kTickTimer = 2;
constexpr UINT_PTR kTaskBarTimer = 3;
constexpr UINT_PTR kEndTimer = 4;
constexpr UINT kTickMs = 100;
constexpr UINT kTaskBarRetryMs = 80;
constexpr UINT kEndDelayMs = 10'000;
// The end picture stays at least this long before the device goes off, so it can be read.
constexpr DWORD kEndPictureShownMs = 1000;

constexpr DWORD kTetherExStyle = WS_EX_NOANIMATION | WS_EX_TOPMOST;

// The panel's brightness while a host is attached: the lowest level of the model's driver.
DWORD DimLevel(DWORD productId) {
    switch (productId) {
    case 8961:
    case 9217:
    case 9473:
    case 9475:
        return 1;
    default:
        return 7;
    }
}

bool KeepsBacklightOnAtEnd(DWORD productId) {
    return productId == 8961 || DriverAnnouncesDetach(productId);
}

// The platform desktop's window when it is in front, moved out of the way while the screen
// shows and given its place back at the end.
struct ParkedWindow {
    HWND window = nullptr;
    RECT rect{};

    void Park(HWND target) {
        if (!target || !GetWindowRect(target, &rect))
            return;
        window = target;
        MoveWindow(window, 0, 0, 1, 1, FALSE);
    }
    void Restore() {
        if (window)
            MoveWindow(window, rect.left, rect.top, rect.right - rect.left,
                       rect.bottom - rect.top, TRUE);
        window = nullptr;
    }
};

struct Tether {
    DWORD productId = 0;
    StartMode mode = StartMode::None;
    TetherScreen screen;
    BusyLine line;
    BacklightKey key;
    HostWatch host;
    CornerExit corners;
    PowerSettingsGuard settings;
    ParkedWindow desktop;
    ParkedWindow staticWindow;
    bool cornerExit = false;
    bool ended = false;
    bool endShown = false;
    DWORD endShownTick = 0;
};

Tether* g_tether = nullptr;

void ShowEndPicture(HWND window) {
    HDC dc = GetDC(window);
    g_tether->screen.CopyEndPicture(dc);
    ReleaseDC(window, dc);
    GdiFlush();
    g_tether->endShown = true;
    g_tether->endShownTick = GetTickCount();
}

bool HideTaskBar() {
    HWND taskBar = FindWindowW(u"HHTaskBar", nullptr);
    if (!taskBar)
        return false;
    MoveWindow(taskBar, 0, 480, 1, 1, TRUE);
    NKDbgPrintfW(u"[USB APP] Hide taskbar.\n");
    return true;
}

void ParkDesktop() {
    HWND front = GetForegroundWindow();
    WCHAR title[128] = {};
    if (!front || !GetWindowTextW(front, title, 128) || !wcsstr(title, u"Windows CE"))
        return;
    g_tether->desktop.Park(front);
    g_tether->staticWindow.Park(FindWindowW(u"static", nullptr));
}

void DetachStep(HWND window) {
    KillTimer(window, kTickTimer);
    if (!DriverAnnouncesDetach(g_tether->productId))
        PowerSpeakerOff();
    SwitchBacklight(true);
    ShowEndPicture(window);
    SetTimer(window, kEndTimer, kEndDelayMs, nullptr);
}

void EndSequence(HWND window) {
    if (g_tether->ended)
        return;
    g_tether->ended = true;
    KillTimer(window, kTickTimer);
    g_tether->settings.Restore();
    if (g_tether->endShown) {
        DWORD shown = GetTickCount() - g_tether->endShownTick;
        if (shown < kEndPictureShownMs)
            Sleep(kEndPictureShownMs - shown);
    } else {
        ShowEndPicture(window);
        Sleep(kEndPictureShownMs);
    }
    if (KeepsBacklightOnAtEnd(g_tether->productId) && !BacklightIsOn())
        SwitchBacklight(true);
    WritePowerOffType();
    if (DriverAnnouncesDetach(g_tether->productId))
        PowerSpeakerOff();
    NKDbgPrintfW(u"[USB APP] Power off system.\n");
    GwesPowerOffSystem();
    NKDbgPrintfW(u"[USB APP] Exit application.\n");
    PostQuitMessage(0);
}

void OnTick(HWND window) {
    g_tether->line.Advance();
    HDC dc = GetDC(window);
    g_tether->screen.PaintBusyLine(dc, g_tether->line);
    ReleaseDC(window, dc);
    GdiFlush();

    if (g_tether->key.Poll(ReadKeyCode()))
        SwitchBacklight(!BacklightIsOn());

    bool detached = g_tether->host.Poll(TestHost());
    // The models whose driver announces the detach wait for WM_UMS_DETACH instead.
    if (detached && !DriverAnnouncesDetach(g_tether->productId))
        DetachStep(window);
}

void OnTimer(HWND window, UINT_PTR id) {
    switch (id) {
    case kTickTimer:
        OnTick(window);
        break;
    case kTaskBarTimer:
        if (HideTaskBar())
            KillTimer(window, kTaskBarTimer);
        break;
    case kEndTimer:
        ShowEndPicture(window);
        KillTimer(window, kEndTimer);
        EndSequence(window);
        break;
    default:
        break;
    }
}

void OnUsbNotify(HWND window, WPARAM wParam) {
    if (wParam == WM_UMS_DETACH) {
        if (DriverAnnouncesDetach(g_tether->productId))
            DetachStep(window);
    } else if (wParam == kShowEndPicture) {
        ShowEndPicture(window);
    }
}

void OnButtonDown(HWND window, LPARAM lParam) {
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (!g_tether->corners.Press(x, y))
        return;
    // The service exit: the device stays on and the saved settings are not put back.
    g_tether->cornerExit = true;
    PostQuitMessage(0);
    NKDbgPrintfW(u"[USB APP] Exit application.\n");
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    g_tether->screen.PaintConnected(dc);
    g_tether->screen.PaintBusyLine(dc, g_tether->line);
    EndPaint(window, &paint);
}

LRESULT CALLBACK TetherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        OnTimer(window, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(window, lParam);
        return 0;
    case WM_ACTIVATE:
        // Nothing may cover the screen while a host owns the storage.
        if (LOWORD(wParam) == WA_INACTIVE) {
            SetForegroundWindow(window);
            SetFocus(window);
        }
        return 0;
    case WM_USB_NOTIFY:
        OnUsbNotify(window, wParam);
        return 0;
    case WM_DESTROY:
        if (!g_tether->cornerExit)
            EndSequence(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateTetherWindow(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = TetherProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kUsbScreenWindowClass;
    RegisterClassW(&windowClass);
    return CreateWindowExW(kTetherExStyle, kUsbScreenWindowClass, kTetherName, WS_VISIBLE, 0, 0,
                           kScreenWidth, kScreenHeight, nullptr, nullptr, instance, nullptr);
}

void RunMessageLoop() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

int TetherModeWinMain(HINSTANCE instance, const WCHAR* commandLine) {
    Tether tether;
    g_tether = &tether;
    NKDbgPrintfW(u"[USB APP] Start application.\n\tversion : %s (%s)\n\tproduct : %s\n\tcommand "
                 u"line : %s\n",
                 u"1.0", u"release", u"K2, K4, K6", commandLine ? commandLine : u"");
    tether.productId = ReadUsbProductId(u"[USB APP] ");
    ParkDesktop();
    tether.mode = ParseStartMode(commandLine);

    // Retried on timer 3 once the window exists, when the task bar is not there yet.
    bool taskBarHidden = HideTaskBar();
    if (tether.mode == StartMode::FromShell) {
        if (HWND sip = FindWindowW(u"SipWndClass", nullptr)) {
            ShowWindow(sip, SW_HIDE);
            NKDbgPrintfW(u"[USB APP] Hide sip window.\n");
        }
    }
    tether.settings.SaveAndClear();
    SetSpeakerRoute0();
    tether.screen.Load(instance, tether.productId);
    HWND window = CreateTetherWindow(instance);
    if (!window) {
        NKDbgPrintfW(u"[USB APP] Failed CreateWindowEx()\n");
        // Without the screen nothing would ever put the time-outs back.
        tether.settings.Restore();
        g_tether = nullptr;
        return 0;
    }
    ShowWindow(window, SW_SHOW);
    if (!taskBarHidden)
        SetTimer(window, kTaskBarTimer, kTaskBarRetryMs, nullptr);
    SetBacklightLevel(DimLevel(tether.productId));
    HDC dc = GetDC(window);
    tether.screen.PrepareEndPicture(dc);
    ReleaseDC(window, dc);
    SetTimer(window, kTickTimer, kTickMs, nullptr);
    RunMessageLoop();

    tether.staticWindow.Restore();
    tether.desktop.Restore();
    NKDbgPrintfW(u"[USB APP] Exit application\n");
    g_tether = nullptr;
    return 0;
}

}  // namespace tethermode
