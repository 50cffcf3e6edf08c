// The shell window's class, creation and teardown, and its procedure's dispatch table.
#include "shell_window.h"

#include "main_ctl.h"
#include "shell_handlers.h"
#include "shell_lifecycle.h"
#include "shell_messages.h"
#include "shell_state.h"
#include "programs/launcher.h"
#include "programs/open_file.h"
#include "programs/program_table.h"

#include "device/device_drivers.h"
#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "device/message_box.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

#include <new>
#include <optional>
#include <vector>

namespace {

HINSTANCE g_instance = nullptr;

// The shell's title: string 1 of its string table, at most 100 characters.
constexpr UINT kTitleStringId = 1;
constexpr int kTitleMaxChars = 100;

// The shell's icon in its resources.
constexpr WORD kShellIconId = 101;

// Fixed numbers first, then the registered ones, whose numbers are known only at run time.
const std::vector<frame::MessageRoute>& Routes() {
    static const std::vector<frame::MessageRoute> routes = [] {
        const ShellRegisteredMessages& registered = ShellMessages();
        return std::vector<frame::MessageRoute>{
            {WM_CREATE, [](HWND w, WPARAM, LPARAM) { return OnShellCreate(w), Done(); }},
            {WM_CLOSE, OnShellClose},
            {WM_DESTROY, [](HWND, WPARAM, LPARAM) { return OnShellDestroy(), Done(); }},
            {WM_ERASEBKGND, [](HWND, WPARAM, LPARAM) { return Done(); }},
            {WM_COPYDATA,
             [](HWND w, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
                 return OnCopyData(w, wp, reinterpret_cast<const COPYDATASTRUCT*>(lp));
             }},
            {WM_TIMER, OnShellTimer},
            {WM_FIRMWARE_UPGRADE, OnFirmwareUpgrade},
            {WM_CHANGE_LANGUAGE, OnChangeLanguage},
            {WM_MAIN_COMMAND, OnMainCommand},
            {WM_BROADCAST_SYSVOL, OnBroadcastSysVol},
            {WM_BATTERY_STATE, OnBatteryStateMessage},
            {WM_TO_MENU, OnToMenu},
            {WM_USB_NOTIFY, OnUsbNotify},
            {WM_USB_CONNECTION, OnUsbConnection},
            {WM_SET_MUTE, OnSetMute},
            {WM_AUDIO_OUTPUT, OnAudioOutput},
            {WM_SHOW_WAIT_WINDOW, OnShowWaitWindow},
            {WM_ALARM_NOTIFICATION, OnAlarmNotification},
            {WM_OPEN_FILE, [](HWND, WPARAM wp, LPARAM lp) { return OnOpenFile(wp, lp), Done(); }},
            {WM_WIFI_CONTROL, OnWiFiControl},
            {WM_AUTOOFF_TIMEOUT, OnAutoOffTimeout},
            {WM_LCD_AUTOOFF_STATE, OnLCDAutoOffStateMessage},
            {WM_POWER_AUTOOFF_STATE, OnPowerAutoOffStateMessage},
            {WM_TVOUT_ONOFF, OnTVOutOnOffMessage},
            {WM_ACTIVATE_INSTANCE, OnActivateInstance},
            {WM_SYSTEMOFF_SELECT, OnSystemOffSelect},
            {registered.flashToMain, OnFlashToMain},
            {registered.changeBrightness, OnChangeBrightness},
            {registered.changeButtonEffect, OnChangeButtonEffect},
        };
    }();
    return routes;
}

}  // namespace

HINSTANCE ShellInstance() {
    return g_instance;
}

bool RegisterShellClass(HINSTANCE instance, const WCHAR* className) {
    const auto noBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    return frame::RegisterWindowClass(instance,
                                      {className, ShellWndProc, 0, noBrush, kShellIconId});
}

bool CreateShellWindow(HINSTANCE instance) {
    g_instance = instance;
    if (!RegisterShellClass(instance, kShellWindowClass))
        return false;
    WCHAR title[kTitleMaxChars + 1] = {};
    LoadStringW(instance, kTitleStringId, title, kTitleMaxChars + 1);
    HWND window = CreateWindowExW(kShellWindowExStyle, kShellWindowClass, title, 0, 0, 0, 0, 0,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return false;
    SetDirectShowThreadPriority(FALSE);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\Builtin\\Backlight", u"LCDIClk", 0);
    return true;
}

LRESULT CALLBACK ShellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return frame::DispatchByTable(Routes(), window, message, wParam, lParam);
}

void OnShellCreate(HWND window) {
    NM_ShellState* state = CreateShellState();
    LoadMsgBoxDll();
    if (!state)
        return;
    if (!state->controller)
        state->controller = new (std::nothrow) CMainCtl();
    // Without a controller the window stays and the messages that need one do nothing.
    if (!state->controller)
        return;
    state->shellWindow = window;
    state->modelId = GetModelID();
    state->controller->Start(g_instance);
}

std::optional<LRESULT> OnShellClose(HWND window, WPARAM, LPARAM) {
    if (!MsgBoxShowing())
        return std::nullopt;  // DefWindowProcW destroys the window
    // Taken by a message box's own loop: the teardown would unload the box's library and free
    // the pop-up that showed it while their calls are still on the stack. The box goes now and
    // the close comes again once its call has returned.
    CloseOpenMsgBox();
    PostMessageW(window, WM_CLOSE, 0, 0);
    return Done();
}

void OnShellDestroy() {
    CloseOpenMsgBox();
    NM_ShellState* state = g_shellState;
    if (state && !state->leavingForUsb)
        HideMenuAtExit(state->showTaskBarAtExit);
    PostToWindow(GetProgram(Program::kSettings).windowClass, nullptr, WM_DESTROY, 0, 0);
    if (state && state->controller) {
        state->controller->Shutdown();
        delete state->controller;
        state->controller = nullptr;
    }
    if (state && state->usbStorageAttached)
        NM_SetUMSReady();
    ForgetPendingFiles();
    DestroyShellState();
    FreeMsgBoxDll();
    PostQuitMessage(0);
}
