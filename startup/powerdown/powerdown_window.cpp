// The power-off pop-up's window and process (see powerdown_window.h).
#include "powerdown_window.h"

#include "power_choice.h"
#include "powerdown_layout.h"
#include "powerdown_paint.h"

#include "device/drawing_helpers.h"
#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "device/settings_registry.h"
#include "device/shell_link.h"

namespace powerdown {

namespace {

// Runs the pop-up as a small state machine over window messages, with all its state in g_popup. A
// press marks a button, leaving it clears the mark, and a release on it posts WM_SYSTEMOFF_SELECT
// back to the same window, whose handler carries the choice out and then posts WM_CLOSE.
// Destroying the window frees the back buffer and ends the message loop. OpenPopup has to fill in
// the instance and the registered message before it creates the window, because handlers already
// run during creation.
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

struct Popup {
    HINSTANCE instance = nullptr;
    UINT changeButtonEffect = 0;
    std::u16string face;
    bool buttonSound = true;
    // Either kNoButton or a valid index into kButtonRects. The paint code reads it, so it is
    // changed before a redraw is asked for.
    int pressed = kNoButton;
    BackBuffer buffer;
};

Popup g_popup;

bool ReadButtonSound() {
    return RegGetDwordValue(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", u"Button Sound", 1) !=
           0;
}

void RedrawButton(HWND window, int button) {
    // kNoButton is -1 and must not reach the array below.
    if (button == kNoButton)
        return;
    RECT rect = kButtonRects[button];
    RedrawWindowRect(window, FALSE, &rect);
}

// Runs inside CreateWindowExW, so the face, the sound setting and the back buffer are there before
// the first paint.
frame::MessageResult OnCreate(HWND window, WPARAM, LPARAM) {
    g_popup.face = PopupFontFace();
    g_popup.buttonSound = ReadButtonSound();
    CreateBackBuffer(window, &g_popup.buffer);
    return 0;
}

frame::MessageResult OnButtonDown(HWND window, WPARAM, LPARAM lParam) {
    // Taken even when no button is hit, so the move and release messages still arrive once the pen
    // has left the window; OnButtonUp gives it back in every case.
    SetCapture(window);
    // The macros keep the sign, which matters because captured coordinates can be negative, left
    // of or above the window.
    int button = ButtonAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (button == kNoButton)
        return 0;
    if (g_popup.buttonSound)
        PlayClickSound();
    g_popup.pressed = button;
    RedrawButton(window, button);
    return 0;
}

// Leaving the pressed button cancels it for good: sliding back does not press it again, since
// pressed is then kNoButton. Down at (100, 130) marks button 2, and a move to (100, 180) clears
// it.
frame::MessageResult OnMouseMove(HWND window, WPARAM, LPARAM lParam) {
    int pressed = g_popup.pressed;
    if (pressed == kNoButton || InButton(pressed, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
        return 0;
    g_popup.pressed = kNoButton;
    RedrawButton(window, pressed);
    return 0;
}

frame::MessageResult OnButtonUp(HWND window, WPARAM, LPARAM lParam) {
    ReleaseCapture();
    int pressed = g_popup.pressed;
    if (pressed == kNoButton || !InButton(pressed, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
        return 0;
    g_popup.pressed = kNoButton;
    RedrawButton(window, pressed);
    // Posted rather than called, so the choice is carried out only after this handler has
    // returned. The close button takes the same path with choice 0, which leads to no action but
    // the closing.
    PostMessageW(window, WM_SYSTEMOFF_SELECT, static_cast<WPARAM>(pressed), 0);
    return 0;
}

frame::MessageResult OnPaint(HWND window, WPARAM, LPARAM) {
    // Without a back buffer the empty BeginPaint and EndPaint pair still validates the window;
    // otherwise Windows would keep sending WM_PAINT.
    if (!g_popup.buffer.memoryDC) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    PaintPopup(g_popup.buffer.memoryDC, g_popup.instance, g_popup.face, g_popup.pressed);
    PaintFromBackBuffer(window, g_popup.buffer.memoryDC);
    return 0;
}

frame::MessageResult OnDestroy(HWND, WPARAM, LPARAM) {
    if (GetCapture())
        ReleaseCapture();
    ReleaseBackBuffer(&g_popup.buffer);
    PostQuitMessage(0);
    return 0;
}

frame::MessageResult Close(HWND window, WPARAM, LPARAM) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

// Tapping elsewhere or another window coming forward dismisses the pop-up.
frame::MessageResult OnActivate(HWND window, WPARAM wParam, LPARAM) {
    // Only the low word holds the activation state; the high word tells whether the window is
    // minimised.
    if (LOWORD(wParam) == WA_INACTIVE)
        PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

frame::MessageResult OnActivateInstance(HWND window, WPARAM, LPARAM) {
    // Setting the low bit is a Windows CE idiom that also brings forward the windows owned by this
    // one. The result is meant for this call only, not as a handle to keep.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(window) | 1));
    return 0;
}

frame::MessageResult OnSystemOffSelect(HWND window, WPARAM choice, LPARAM) {
    // The choice is carried out before the close is posted, while the window and the process still
    // exist.
    CarryOutChoice(static_cast<int>(choice));
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

// WM_ERASEBKGND is answered with 1, meaning already erased, because the picture is copied from the
// back buffer and a separate erase would flicker.
constexpr frame::MessageRoute kPopupRoutes[] = {
    {WM_CREATE, OnCreate},
    {WM_DESTROY, OnDestroy},
    {WM_ACTIVATE, OnActivate},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, frame::Answer<1>},
    {WM_TIMER, frame::Answer<0>},
    {WM_LBUTTONDOWN, OnButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnButtonUp},
    {WM_REQUEST_EXIT, Close},
    {WM_ACTIVATE_INSTANCE, OnActivateInstance},
    {WM_SYSTEMOFF_SELECT, OnSystemOffSelect},
};

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // Registered at start-up, so not in the table; 0 when the registration failed.
    if (message != 0 && message == g_popup.changeButtonEffect) {
        // Read again on the broadcast, so a changed sound setting counts from the next press
        // without a restart.
        g_popup.buttonSound = ReadButtonSound();
        return 0;
    }
    return frame::DispatchByTable(kPopupRoutes, window, message, wParam, lParam);
}

HWND CreatePopup(HINSTANCE instance) {
    // The class has to be registered first, since CreateWindowExW looks it up by name.
    frame::RegisterWindowClass(instance, {kPowerOffScreenWindowClass, PopupProc});
    POINT origin =
        PopupOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return CreateWindowExW(kPopupExStyle, kPowerOffScreenWindowClass, kPowerOffScreenWindowName,
                           WS_POPUP | WS_VISIBLE, origin.x, origin.y, kPopupWidth, kPopupHeight,
                           nullptr, nullptr, instance, nullptr);
}

// Runs in the second process, which only posts; the pop-up brings itself forward in
// OnActivateInstance.
void TellRunningPopup(HWND running, const WCHAR*) {
    if (GetForegroundWindow() != running)
        PostMessageW(running, WM_ACTIVATE_INSTANCE, 0, 0);
}

}  // namespace

const frame::InstanceRule kPopupInstance{kPopupMutex, kPowerOffScreenWindowClass,
                                         kPowerOffScreenWindowName, TellRunningPopup};

bool OpenPopup(HINSTANCE instance, int showCommand) {
    g_popup.instance = instance;
    g_popup.changeButtonEffect = RegisterWindowMessageW(kChangeButtonEffectMessage);
    HWND window = CreatePopup(instance);
    if (!window)
        return false;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    return true;
}

}  // namespace powerdown
