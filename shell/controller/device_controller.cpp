// The device controller: building and wiring its parts, and the services handed to each.
#include "controller/device_controller.h"

#include <memory>

namespace hubcore {

namespace {

// Builds the device's parts as members, wires them by reference and forwards each shell service to
// the part that does the job. The constructor links volume changes to the pop-ups, and the
// destructor cuts that link once the watcher threads have been stopped. StartWatchers and
// StopWatchers bracket the time in which keys are bound and the threads run. UseDeviceController
// registers the factory that builds the whole object around the global shell state.
constexpr DWORD kStopBoundMs = 5000;

}  // namespace

DeviceController::DeviceController(NM_ShellState& state, const ControllerSeams& seams)
    : m_state(state),
      m_seams(seams),
      m_volumeModel(state),
      m_popups(&m_volumeModel),
      m_volume(state, m_volumeModel, m_popups),
      m_outputs(state, m_volumeModel, m_popups, m_seams),
      m_settings(state, m_volumeModel),
      m_alarm(state, m_volumeModel, m_popups),
      m_watchHost(state, m_volumeModel, m_popups),
      m_watcher(m_watchHost),
      m_power(state, m_volumeModel, m_popups, m_watcher, m_outputs, m_settings, m_seams),
      m_keys(state, m_power, m_volume) {
    // The window may not exist yet at this point, which is why CreatePopups passes the handle
    // again.
    m_volumeModel.SetShellWindow(m_state.shellWindow);
    // The callback captures this, so it must be removed before the controller goes; the destructor
    // does that.
    m_volumeModel.SetChangeListener([this] { m_popups.OnVolumeChanged(); });
}

DeviceController::~DeviceController() {
    m_watcher.Stop(kStopBoundMs);
    // Members are destroyed in reverse order, the pop-ups before the volume model, so the model
    // must not keep a callback that reaches them.
    m_volumeModel.SetChangeListener(nullptr);
}

// ---- Start and end -----------------------------------------------------------------------

void DeviceController::CreatePopups(HINSTANCE instance) {
    // The shell window exists by now; the model's broadcast request goes there.
    m_volumeModel.SetShellWindow(m_state.shellWindow);
    m_popups.Create(instance);
}

void DeviceController::DestroyPopups() {
    m_popups.Destroy();
}

void DeviceController::GetRegistryInfo() {
    m_settings.GetRegistryInfo();
}

bool DeviceController::CheckContentFolders(bool initial) {
    return m_settings.CheckContentFolders(initial);
}

void DeviceController::ApplyStoredBrightness() {
    m_settings.ApplyStoredBrightness();
}

void DeviceController::CheckMenuMoviePath() {
    m_settings.CheckMenuMoviePath();
}

void DeviceController::StartWatchers() {
    // Binding comes first so that the first key event from the threads already finds its handler.
    m_keys.Bind();
    m_watcher.Start();
}

void DeviceController::StopWatchers() {
    // The handlers go first, so a key event that arrives while the threads wind down runs none of
    // them.
    m_keys.Unbind();
    m_watcher.Stop(kStopBoundMs);
}

void DeviceController::StopDeviceWatch() {
    // Only requests the stop: no time bound is passed and the keys stay bound, unlike in
    // StopWatchers.
    m_watcher.RequestStop();
}

// ---- Pop-ups and the volume --------------------------------------------------------------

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
    m_volume.TogglePopup();
}

void DeviceController::SyncVolumeLevel() {
    m_volume.SyncLevel();
}

void DeviceController::SetMute(bool mute) {
    m_volume.SetMute(mute);
}

void DeviceController::SetAudioOutput(int output) {
    m_volume.SetAudioOutput(output);
}

// ---- The device's events -----------------------------------------------------------------

void DeviceController::OnKeyEvent(int kind, int key) {
    m_keys.OnKeyEvent(kind, key);
}

void DeviceController::OnBatteryState(int percent, int flag) {
    m_power.OnBatteryState(percent, flag);
}

void DeviceController::OnTVOutOnOff(int on, int mode) {
    m_outputs.OnTVOutOnOff(on, mode);
}

void DeviceController::RunAlarmApp() {
    m_alarm.RunAlarmApp();
}

void DeviceController::OnPowerOff(int choice) {
    m_power.OnPowerOff(choice);
}

}  // namespace hubcore

void UseDeviceController() {
    SetShellServicesFactory([]() -> std::unique_ptr<ShellServices> {
        // Tested each time the factory runs, not when it is registered. Without a state the parts
        // would have nothing to refer to, so the plain base services are returned.
        if (!g_shellState)
            return std::make_unique<ShellServices>();
        return std::make_unique<hubcore::DeviceController>(*g_shellState);
    });
}
