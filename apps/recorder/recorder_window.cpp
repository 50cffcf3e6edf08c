// The recorder window. Every handled message answers 0; the message table names each handler.
// The exit (close button, WM_DESTROY, WM_REQUEST_EXIT) writes "Record State" 0, releases the
// playback, finishes a recording, hides the window, frees the message-box library, releases
// the power-off holds, tells the shell and ends the message loop.
#include "recorder_window.h"

#include "recorder_control.h"
#include "recorder_screen.h"
#include "recorder_settings.h"
#include "recorder_strings.h"
#include "shell_notify.h"

#include "device/file_helpers.h"
#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/shell_link.h"
#include "uikit/program_settings.h"
#include "uikit/ui_toolkit.h"

#include <algorithm>
#include <array>

namespace voxcap {

namespace {

// The panel is 800 x 480: the whole window stays on it.
constexpr POINT kMaxPosition = {800 - kWindowWidth, 480 - kWindowHeight};
// The band a drag starts in: the title area left of the close button.
constexpr RECT kDragBand = {0, 0, 314, 48};
constexpr int kSkinFailureType = 0x13;

struct Recorder {
    CUIToolkit toolkit;
    RecorderScreen screen;
    RecorderControl control{screen};
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    POINT position{};
    POINT anchor{};
    bool dragging = false;
    bool created = false;
    bool exited = false;
};

Recorder& The() {
    static Recorder recorder;
    return recorder;
}

POINT PointOf(LPARAM lParam) {
    return {LONG(short(LOWORD(lParam))), LONG(short(HIWORD(lParam)))};
}

bool Inside(const XYWH& rect, POINT p) {
    return CUIToolkit::PtInControl(&rect, p.x, p.y);
}

void ShowNoMicrophone() {
    ShowRecorderBox(kNoMicrophoneString, kTimedBoxType, kTimedBoxMs);
}

frame::MessageResult Nothing(HWND, WPARAM, LPARAM) {
    return 0;
}

frame::MessageResult OnActivate(HWND hwnd, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_ACTIVE)
        InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

frame::MessageResult OnPaint(HWND hwnd, WPARAM, LPARAM) {
    if (!The().created)
        return std::nullopt;
    return The().toolkit.OnPaintIfEnabled(hwnd, The().screen.Table());
}

frame::MessageResult OnWindowPosChanged(HWND hwnd, WPARAM, LPARAM) {
    if (The().created) {
        InvalidateRect(hwnd, nullptr, FALSE);
        The().toolkit.OnPaintIfEnabled(hwnd, The().screen.Table());
    }
    return 0;
}

frame::MessageResult OnButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Recorder& r = The();
    SetCapture(hwnd);
    POINT p = PointOf(lParam);
    // The first second of a recording: the stop button does not even show the press.
    if (r.control.StartLatched() && Inside(r.screen.Rect(RecorderButton::Stop), p))
        return 0;
    if (PtInRect(&kDragBand, p)) {
        r.dragging = true;
        r.anchor = p;
    }
    r.toolkit.OnLButtonDown(hwnd, wParam, lParam, r.screen.Table());
    return 0;
}

// Moves one coordinate of the window by the pointer's offset from the anchor, within 0..max;
// when it hits an edge the anchor moves to the pointer so the window follows at once on the
// way back.
void Drag(LONG& position, LONG& anchor, LONG point, LONG max) {
    position += point - anchor;
    if (position < 0 || position > max) {
        position = std::clamp(position, LONG{0}, max);
        anchor = point;
    }
}

frame::MessageResult OnMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Recorder& r = The();
    POINT p = PointOf(lParam);
    if (r.dragging) {
        Drag(r.position.x, r.anchor.x, p.x, kMaxPosition.x);
        Drag(r.position.y, r.anchor.y, p.y, kMaxPosition.y);
        SetWindowPos(hwnd, nullptr, r.position.x, r.position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        WriteWindowPosition(r.position);
    }
    if (p.x >= 0 && p.x <= kWindowWidth && p.y >= 0 && p.y <= kWindowHeight)
        r.toolkit.OnMouseMove(hwnd, wParam, lParam, r.screen.Table());
    return 0;
}

frame::MessageResult OnButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    ReleaseCapture();
    The().dragging = false;
    The().toolkit.OnLButtonUp(hwnd, wParam, lParam, The().screen.Table());
    return 0;
}

frame::MessageResult OnExit(HWND hwnd, WPARAM, LPARAM) {
    Recorder& r = The();
    // Once: the window's destruction after a close must not tell the shell a second time.
    if (r.exited)
        return 0;
    r.exited = true;
    WriteRecorderSetting(kRecordStateValue, 0);
    r.control.ReleaseForExit();
    ShowWindow(hwnd, SW_HIDE);
    FreeMsgBoxLibrary();
    HoldAutoOff(false);
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramRecorder);
    PostQuitMessage(0);
    return 0;
}

frame::MessageResult OnCommand(HWND hwnd, WPARAM code, LPARAM row) {
    if (code == 15)
        return OnExit(hwnd, 0, 0);
    The().control.OnCommand(code, LPARAM(DWORD(row)));
    return 0;
}

frame::MessageResult OnGraphEvent(HWND, WPARAM, LPARAM) {
    The().control.OnGraphEvent();
    return 0;
}

frame::MessageResult OnTimer(HWND, WPARAM id, LPARAM) {
    The().control.OnTimer(id);
    return 0;
}

frame::MessageResult OnWaveData(HWND, WPARAM, LPARAM header) {
    The().control.OnWaveData(reinterpret_cast<WAVEHDR*>(header));
    return 0;
}

frame::MessageResult OnPlayerControl(HWND, WPARAM code, LPARAM) {
    The().control.OnPlayerControl(code);
    return 0;
}

frame::MessageResult OnChangeLanguage(HWND hwnd, WPARAM, LPARAM) {
    LoadRecorderStrings();
    The().screen.SetLabels(RecorderString(kSplitLabelString), RecorderString(kMicLabelString));
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

frame::MessageResult OnChangeTheme(HWND hwnd, WPARAM, LPARAM) {
    The().screen.LoadSkin(The().instance);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

frame::MessageResult OnChangeButtonEffect(HWND, WPARAM wParam, LPARAM) {
    The().toolkit.SetButtonSound(DWORD(wParam & 1));
    return 0;
}

// The rows of the two registered messages are filled in when they are registered.
std::array<frame::MessageRoute, 23> g_routes = {{
    {WM_CREATE, Nothing},
    {WM_KILLFOCUS, Nothing},
    {WM_ERASEBKGND, Nothing},
    {WM_SETCURSOR, Nothing},
    {MM_WIM_CLOSE, Nothing},
    {MM_WIM_OPEN, Nothing},
    {WM_ACTIVATE, OnActivate},
    {WM_PAINT, OnPaint},
    {WM_WINDOWPOSCHANGED, OnWindowPosChanged},
    {WM_LBUTTONDOWN, OnButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnButtonUp},
    {WM_USER, OnCommand},
    {kGraphEventMessage, OnGraphEvent},
    {WM_TIMER, OnTimer},
    {MM_WIM_DATA, OnWaveData},
    {WM_PLAYER_CONTROL, OnPlayerControl},
    {WM_REQUEST_EXIT, OnExit},
    {WM_DESTROY, OnExit},
    {WM_CHANGE_LANGUAGE, OnChangeLanguage},
    {0, OnChangeTheme},
    {0, OnChangeButtonEffect},
    {WM_NULL, nullptr},
}};

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    auto routes = std::span(g_routes).first(g_routes.size() - 1);
    return frame::DispatchByTable(routes, hwnd, message, wParam, lParam);
}

void RegisterMessages() {
    g_routes[20].message = RegisterWindowMessageW(kChangeThemeMessage);
    g_routes[21].message = RegisterWindowMessageW(kChangeButtonEffectMessage);
}

HWND CreateRecorderWindow(HINSTANCE instance, POINT position) {
    if (!frame::RegisterWindowClass(instance,
                                    {kRecorderClass, RecorderProc, CS_HREDRAW | CS_VREDRAW,
                                     HBRUSH(GetStockObject(WHITE_BRUSH))}))
        return nullptr;
    DWORD exStyle = WS_EX_NOANIMATION | (WindowStaysOnTop() ? WS_EX_TOPMOST : 0);
    return CreateWindowExW(exStyle, kRecorderClass, kRecorderWindowName, WS_VISIBLE, position.x,
                           position.y, kWindowWidth, kWindowHeight, nullptr, nullptr, instance,
                           nullptr);
}

// False when the program ends: the skin did not load and the user (or a missing box library)
// did not choose to go on.
bool LoadSkin(Recorder& r) {
    if (r.screen.LoadSkin(r.instance))
        return true;
    PostWaitWindow(0, 0);
    if (ShowRecorderBox(kSkinFailureString, kSkinFailureType, 0) == 0)
        return false;
    PostWaitWindow(1, 0);
    return true;
}

}  // namespace

RecorderControl& Control() {
    return The().control;
}

RecorderScreen& Screen() {
    return The().screen;
}

POINT ClampWindowPosition(POINT position) {
    return {std::clamp(position.x, LONG{0}, kMaxPosition.x),
            std::clamp(position.y, LONG{0}, kMaxPosition.y)};
}

HWND SetUpRecorderWindow(const RecorderStart& start) {
    Recorder& r = The();
    r.instance = start.instance;
    r.created = r.exited = r.dragging = false;
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramRecorder);
    r.position = ReadWindowPosition();
    r.window = CreateRecorderWindow(start.instance, r.position);
    if (!r.window)
        return nullptr;
    r.screen.Attach(r.window, &r.toolkit);
    r.control.Attach(r.window);
    r.control.SetNoMicrophoneBox(ShowNoMicrophone);
    // The theme folder is read (its default written when missing) though it does not change
    // which bitmaps load.
    free(GetThemePath());
    if (!LoadSkin(r)) {
        OnExit(r.window, 0, 0);
        return nullptr;
    }
    if (start.defaultFont)
        r.screen.CreateFonts(*start.defaultFont);
    r.screen.SetLabels(RecorderString(kSplitLabelString), RecorderString(kMicLabelString));
    RegisterMessages();
    PostWaitWindow(0, 0);
    Sleep(0);

    r.toolkit.SetButtonSound(GetButtonSoundSetting());
    r.control.ApplySettings(PRIMARYLANGID(GetSystemDefaultLangID()), ReadDisplayLanguage());
    r.screen.SetTitle(u"Voice Recorder");
    r.created = true;
    UpdateWindow(r.window);
    CreateFolderPath(u"\\NAND\\Media\\Recordings\\Voice\\");
    if (start.autoRecord)
        r.control.StartRecording();
    return r.window;
}

}  // namespace voxcap
