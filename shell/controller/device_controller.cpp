// The device controller: its parts, the pop-up requests, the watcher threads and what they
// ask of the shell, the key bindings and the hold switch.
#include "controller/device_controller.h"

#include "auto_off_timeouts.h"
#include "programs/launcher.h"
#include "programs/player_control.h"
#include "programs/program_table.h"
#include "shell_messages.h"
#include "shell_settings.h"

#include "device/device_drivers.h"
#include "device/message_box.h"
#include "device/registry_helpers.h"

#include <pm.h>

BYTE g_earphoneAtTvOut = 0;

namespace {

constexpr UINT kVirtualKeyF13 = 124;
constexpr DWORD kStopBoundMs = 5000;

DeviceController& Controller(void* user) {
    return *static_cast<DeviceController*>(user);
}

DWORD ReadHoldSetting() {
    DWORD value = 1;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold Setting", &value, 1);
    return value;
}

struct Binding {
    BYTE kind;
    BYTE key;
    KeyCallback callback;
    DWORD filter;
};

const Binding kBindings[] = {
    {MAIN_CMD_KEY_STATE, 1, [](void* c) { Controller(c).OnPowerOff(0); }, 0},
    {MAIN_CMD_KEY_STATE, 3, [](void* c) { Controller(c).OnVolumeKey(+1); }, 0},
    {MAIN_CMD_KEY_STATE, 4, [](void* c) { Controller(c).OnVolumeKey(-1); }, 0},
    {MAIN_CMD_KEY_STATE, 8, [](void* c) { Controller(c).OnHoldOn(); }, 0},
    {MAIN_CMD_KEY_STATE, 0, [](void* c) { Controller(c).OnHoldOff(); }, 0},
    {MAIN_CMD_KEY, 16,
     [](void* c) {
         if (g_shellState)
             g_shellState->powerOffByKey = 1;
         Controller(c).OnPowerOff(0);
     },
     0},
    {MAIN_CMD_KEY, 5, [](void*) { PostPlayerControl(kPlayerPrevious); }, 0},
    {MAIN_CMD_KEY, 6, [](void*) { PostPlayerControl(kPlayerPlayPause); }, 0},
    {MAIN_CMD_KEY, 7, [](void*) { PostPlayerControl(kPlayerNext); }, 0},
    {MAIN_CMD_KEY, 11, [](void*) { PostPlayerControl(kPlayerSeekBack); }, 1},
    {MAIN_CMD_KEY, 8, [](void*) { PostPlayerControl(kPlayerSeekForward); }, 1},
};

}  // namespace

DeviceController::DeviceController()
    : m_state(*g_shellState), m_volume(*g_shellState), m_popups(&m_volume), m_watcher(*this) {
    m_volume.SetShellWindow(m_state.shellWindow);
    m_volume.SetChangeListener([this] { m_popups.OnVolumeChanged(); });
}

DeviceController::~DeviceController() {
    m_watcher.Stop(kStopBoundMs);
    m_volume.SetChangeListener(nullptr);
}

void UseDeviceController() {
    SetShellServicesFactory([]() -> std::unique_ptr<ShellServices> {
        if (!g_shellState)
            return std::make_unique<ShellServices>();
        return std::make_unique<DeviceController>();
    });
}

// ---- Start and end -----------------------------------------------------------------------

void DeviceController::CreatePopups(HINSTANCE instance) {
    // The shell window exists by now; the model's broadcast request goes there.
    m_volume.SetShellWindow(m_state.shellWindow);
    m_popups.Create(instance);
}

void DeviceController::DestroyPopups() {
    m_popups.Destroy();
}

void DeviceController::StartWatchers() {
    BindKeys();
    m_watcher.Start();
}

void DeviceController::StopWatchers() {
    UnbindKeys();
    m_watcher.Stop(kStopBoundMs);
}

void DeviceController::StopDeviceWatch() {
    m_watcher.RequestStop();
}

void DeviceController::BindKeys() {
    if (m_keysBound)
        return;
    for (const Binding& b : kBindings)
        m_keys.Subscribe(b.kind, b.key, b.callback, this, b.filter);
    m_keysBound = true;
}

void DeviceController::UnbindKeys() {
    if (!m_keysBound)
        return;
    for (const Binding& b : kBindings)
        m_keys.Unsubscribe(b.kind, b.key);
    m_keysBound = false;
}

// ---- Pop-up requests ---------------------------------------------------------------------

void DeviceController::ShowSystemMessage(int stringId) {
    m_popups.ShowSystemMessage(stringId);
}

void DeviceController::ShowWaitWindow(int timeoutSeconds) {
    m_popups.ShowBusy(timeoutSeconds);
}

void DeviceController::HideWaitWindow() {
    m_popups.HideBusy();
}

void DeviceController::ToggleVolumePopup() {
    if (m_popups.IsVolumeVisible()) {
        m_popups.HideVolume();
        return;
    }
    m_volume.SyncVolumeLevel(0);
    m_popups.ShowVolumePopup();
}

void DeviceController::SyncVolumeLevel() {
    m_volume.SyncVolumeLevel(0);
}

void DeviceController::SetMute(bool mute) {
    m_popups.SetMute(mute);
}

void DeviceController::SetAudioOutput(int output) {
    m_volume.SwitchOutput(output);
}

// ---- Keys and the hold switch ------------------------------------------------------------

void DeviceController::OnKeyEvent(int kind, int key) {
    if (!m_state.holdOn && key != 8 && key != 27) {
        SignalUserActivity();
        bool volumeKey = key == 3 || key == 4;
        if (volumeKey && !m_state.tvOutOn && !m_state.tvOutRequested)
            NM_SetLCDOn();
    }
    m_keys.Dispatch(static_cast<BYTE>(kind), static_cast<BYTE>(key));
}

void DeviceController::OnVolumeKey(int step) {
    m_state.volumeKeyActive = 1;
    m_popups.StepVolume(step, true);
    m_popups.ShowVolumePopup();
    m_state.volumeKeyActive = 0;
}

void DeviceController::OnHoldOn() {
    m_state.holdSetting = ReadHoldSetting();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold On", 1);
    if (HWND content = FindWindowW(GetProgram(Program::kContent).windowClass, nullptr)) {
        PostMessageW(content, WM_KEYDOWN, kVirtualKeyF13, 0);
        PostMessageW(content, WM_KEYUP, kVirtualKeyF13, 0);
    }
    PostMessageW(HWND_BROADCAST, WM_HOLD_ON, 0, 0);
}

void DeviceController::OnHoldOff() {
    m_state.holdSetting = ReadHoldSetting();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold On", 0);
    PostMessageW(HWND_BROADCAST, WM_HOLD_OFF, 0, 0);
}

// ---- What the watcher threads ask --------------------------------------------------------

bool DeviceController::ImageViewerRunning() {
    return FindProgramWindow(Program::kImage) != nullptr;
}

DWORD DeviceController::AudioOutMode() {
    return static_cast<DWORD>(m_volume.OutputMode());
}

void DeviceController::Execute(const WatchAction& action) {
    switch (action.kind) {
        case WatchActionKind::kPostShell:
            PostMessageW(m_state.shellWindow, action.message, action.wParam, action.lParam);
            break;
        case WatchActionKind::kHideVolume:
            if (m_popups.IsVolumeVisible())
                m_popups.HideVolume();
            break;
        case WatchActionKind::kStepVolume:
            m_popups.StepVolume(static_cast<int>(action.wParam), false);
            break;
        case WatchActionKind::kSendShell:
        case WatchActionKind::kPostVideoPlayer:
        case WatchActionKind::kPanelOn:
        case WatchActionKind::kPanelOff:
        case WatchActionKind::kCloseMessageBox:
        case WatchActionKind::kSignalActivity:
        case WatchActionKind::kTrace:
        case WatchActionKind::kSleep:
            break;  // the thread carries these out itself, outside its lease
    }
}

HWND DeviceController::ShellWindow() {
    return m_state.shellWindow;
}

void DeviceController::OnUserIdle() {
    NKDbgPrintfW(u"===============> PBT_TRANSITION to useridle => Power Off\r\n");
    CloseOpenMsgBox();
    ApplyPowerTimeouts(8, true);
}
