// The USB screen's window and process (see tether_window.h).
#include "tether_window.h"

#include "power_settings_guard.h"
#include "tether_device.h"
#include "tether_screen.h"
#include "tether_session.h"

#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "device/usb_product_id.h"

#include <nemar/gdi_owners.h>
#include <pm.h>

#include <memory>

namespace tethermode {

namespace {

// Runs the screen from start to power-off on one window, with all state in g_tether. A repeating
// tick moves the busy line, polls the backlight key and tests the host; a detach, polled or
// announced by the driver, stops the tick, shows the end picture and starts a delay. When that has
// passed, the end sequence restores the settings, powers off and posts the quit message. The
// corner exit posts it without that sequence. The handlers use g_tether unchecked, so
// CloseTetherScreen may run only after the message loop has ended.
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
        // Set only once the rectangle has been read, so Restore cannot move a window to an empty
        // place.
        window = target;
        MoveWindow(window, 0, 0, 1, 1, FALSE);
    }
    void Restore() {
        if (window)
            MoveWindow(window, rect.left, rect.top, rect.right - rect.left,
                       rect.bottom - rect.top, TRUE);
        // Forgets the window, so a second Restore does nothing.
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

// Made by OpenTetherScreen, gone after CloseTetherScreen.
std::unique_ptr<Tether> g_tether;

void ShowEndPicture(HWND window) {
    // The window DC is a temporary that lives to the end of this statement, long enough for the
    // copy.
    g_tether->screen.CopyEndPicture(nemar::WindowDC(window).get());
    // Pushes batched drawing out now, because the end sequence puts this thread to sleep right
    // after.
    GdiFlush();
    g_tether->endShown = true;
    g_tether->endShownTick = GetTickCount();
}

bool HideTaskBar() {
    HWND taskBar = FindWindowW(u"HHTaskBar", nullptr);
    if (!taskBar)
        return false;
    // y = 480 is the first row below the screen, so the bar stays alive but out of sight.
    MoveWindow(taskBar, 0, 480, 1, 1, TRUE);
    NKDbgPrintfW(u"[USB APP] Hide taskbar.\n");
    return true;
}

void ParkDesktop() {
    HWND front = GetForegroundWindow();
    WCHAR title[128] = {};
    // An untitled or unrelated window in front is left where it is; only a title containing
    // "Windows CE" counts as the desktop.
    if (!front || !GetWindowTextW(front, title, 128) || !wcsstr(title, u"Windows CE"))
        return;
    g_tether->desktop.Park(front);
    g_tether->staticWindow.Park(FindWindowW(u"static", nullptr));
}

void DetachStep(HWND window) {
    // Must stop before the end timer starts: with the host gone, each further poll would run this
    // step again and set the ten seconds back to the beginning.
    KillTimer(window, kTickTimer);
    // The models that announce the detach have their amplifier switched off in EndSequence
    // instead.
    if (!DriverAnnouncesDetach(g_tether->productId))
        PowerSpeakerOff();
    SwitchBacklight(true);
    ShowEndPicture(window);
    SetTimer(window, kEndTimer, kEndDelayMs, nullptr);
}

void EndSequence(HWND window) {
    // Destroying the window leads here again after a normal end; the flag keeps the device from
    // being powered off twice.
    if (g_tether->ended)
        return;
    g_tether->ended = true;
    KillTimer(window, kTickTimer);
    // Comes before the waits and the power-off, as nothing after the power-off can be counted on
    // to run.
    g_tether->settings.Restore();
    if (g_tether->endShown) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 is 512 ms, which leaves 488 ms to sleep.
        DWORD shown = GetTickCount() - g_tether->endShownTick;
        if (shown < kEndPictureShownMs)
            Sleep(kEndPictureShownMs - shown);
    } else {
        // Reached when the window is destroyed without a detach, so the picture has not been shown
        // yet.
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
    // The line is drawn and flushed before the driver calls, since the host test can hold this
    // thread for 50 ms or more.
    g_tether->line.Advance();
    g_tether->screen.PaintBusyLine(nemar::WindowDC(window).get(), g_tether->line);
    GdiFlush();

    if (g_tether->key.Poll(ReadKeyCode()))
        SwitchBacklight(!BacklightIsOn());

    // Every model is polled, but for those that announce the detach the answer is dropped.
    bool detached = g_tether->host.Poll(TestHost());
    // The models whose driver announces the detach wait for WM_UMS_DETACH instead.
    if (detached && !DriverAnnouncesDetach(g_tether->productId))
        DetachStep(window);
}

frame::MessageResult OnTimer(HWND window, WPARAM id, LPARAM) {
    switch (id) {
    case kTickTimer:
        OnTick(window);
        break;
    case kTaskBarTimer:
        // Windows timers repeat, so this tries again every 80 ms until the task bar exists and has
        // been moved.
        if (HideTaskBar())
            KillTimer(window, kTaskBarTimer);
        break;
    case kEndTimer:
        // Drawing again covers anything painted over the picture during the delay and restarts its
        // shown time, so EndSequence waits almost the full second more.
        ShowEndPicture(window);
        KillTimer(window, kEndTimer);
        EndSequence(window);
        break;
    default:
        break;
    }
    return 0;
}

frame::MessageResult OnUsbNotify(HWND window, WPARAM wParam, LPARAM) {
    if (wParam == WM_UMS_DETACH) {
        // On polled models the message is ignored, so that only the host watch decides.
        if (DriverAnnouncesDetach(g_tether->productId))
            DetachStep(window);
    } else if (wParam == kShowEndPicture) {
        ShowEndPicture(window);
    }
    return 0;
}

frame::MessageResult OnButtonDown(HWND, WPARAM, LPARAM lParam) {
    // The casts through short keep the sign of the packed coordinates; without them a small
    // negative value would read as one above 65,000.
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (!g_tether->corners.Press(x, y))
        return 0;
    // The service exit: the device stays on and the saved settings are not put back.
    g_tether->cornerExit = true;
    PostQuitMessage(0);
    NKDbgPrintfW(u"[USB APP] Exit application.\n");
    return 0;
}

frame::MessageResult OnPaint(HWND window, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    g_tether->screen.PaintConnected(dc);
    g_tether->screen.PaintBusyLine(dc, g_tether->line);
    EndPaint(window, &paint);
    return 0;
}

// Nothing may cover the screen while a host owns the storage.
frame::MessageResult OnActivate(HWND window, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        // Takes the foreground and the key focus back as soon as another window gets them.
        SetForegroundWindow(window);
        SetFocus(window);
    }
    return 0;
}

frame::MessageResult OnDestroy(HWND window, WPARAM, LPARAM) {
    // Covers a window closed by any other way, so the time-outs are still restored and the device
    // goes off.
    if (!g_tether->cornerExit)
        EndSequence(window);
    return 0;
}

constexpr frame::MessageRoute kTetherRoutes[] = {
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, frame::Answer<1>},
    {WM_TIMER, OnTimer},
    {WM_LBUTTONDOWN, OnButtonDown},
    {WM_ACTIVATE, OnActivate},
    {WM_USB_NOTIFY, OnUsbNotify},
    {WM_DESTROY, OnDestroy},
};

HWND CreateTetherWindow(HINSTANCE instance) {
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    frame::RegisterWindowClass(instance,
                               {kUsbScreenWindowClass, frame::TableProc<kTetherRoutes>, 0, black});
    return CreateWindowExW(kTetherExStyle, kUsbScreenWindowClass, kTetherName, WS_VISIBLE, 0, 0,
                           kScreenWidth, kScreenHeight, nullptr, nullptr, instance, nullptr);
}

}  // namespace

bool OpenTetherScreen(HINSTANCE instance, const WCHAR* commandLine) {
    // Has to exist before the window does, since creating a window already sends messages to its
    // handlers.
    g_tether = std::make_unique<Tether>();
    Tether& tether = *g_tether;
    NKDbgPrintfW(u"[USB APP] Start application.\n\tversion : %s (%s)\n\tproduct : %s\n\tcommand "
                 u"line : %s\n",
                 u"1.0", u"release", u"K2, K4, K6", commandLine ? commandLine : u"");
    tether.productId = ReadUsbProductId(u"[USB APP] ");
    // Looks at the foreground window, so it must run before this program's own window takes that
    // place.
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
    // Done before the window is created, so the failure path below has to undo it.
    tether.settings.SaveAndClear();
    SetSpeakerRoute0();
    tether.screen.Load(instance, tether.productId);
    HWND window = CreateTetherWindow(instance);
    if (!window) {
        NKDbgPrintfW(u"[USB APP] Failed CreateWindowEx()\n");
        // Without the screen nothing would ever put the time-outs back.
        tether.settings.Restore();
        g_tether.reset();
        return false;
    }
    ShowWindow(window, SW_SHOW);
    if (!taskBarHidden)
        SetTimer(window, kTaskBarTimer, kTaskBarRetryMs, nullptr);
    SetBacklightLevel(DimLevel(tether.productId));
    // Needs the window's DC for the colour format and the product id given to Load. It runs before
    // the tick timer is set, so the picture is ready before the first poll can find a detach.
    tether.screen.PrepareEndPicture(nemar::WindowDC(window).get());
    SetTimer(window, kTickTimer, kTickMs, nullptr);
    return true;
}

void CloseTetherScreen() {
    // Restored in the reverse order of parking; a window that was not parked is skipped.
    g_tether->staticWindow.Restore();
    g_tether->desktop.Restore();
    NKDbgPrintfW(u"[USB APP] Exit application\n");
    g_tether.reset();
}

}  // namespace tethermode
