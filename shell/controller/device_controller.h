// The shell's services on the device: the object behind ShellServices that owns the device's
// parts and wires them together. It owns what several jobs share (the volume model, the four
// pop-up windows, the two watcher threads) and one object per job, each holding its own state
// and reaching the others only through the references given here:
//
//   VolumeRequests   the menu's volume pop-up, mute, the jack's output, the volume keys
//   DeviceKeys       the key bindings, the wake-up a key brings, the hold switch
//   DisplayOutputs   the panel, composite TV-out and HDMI
//   DevicePower      power-off, suspend and resume, a critical battery, the idle transition
//   BootSettings     the stored settings applied at boot and after a resume
//   Alarm            the alarm that woke the device
//   ShellWatchHost   what the watcher threads reach of the shell
//
// Everything runs on the shell's GUI thread except what the watcher threads call through the
// ShellWatchHost.
#pragma once

#include "controller/alarm.h"
#include "controller/boot_settings.h"
#include "controller/controller_seams.h"
#include "controller/device_keys.h"
#include "controller/device_power.h"
#include "controller/display_outputs.h"
#include "controller/shell_watch_host.h"
#include "controller/volume_model.h"
#include "controller/volume_requests.h"
#include "popups/popups.h"
#include "shell_services.h"
#include "shell_state.h"
#include "watchers/device_watcher.h"

#include <windows.h>

namespace hubcore {

class DeviceController : public ShellServices {
public:
    // state must outlive the controller. seams replace the waits and the system power-off
    // (tests); the shell leaves them to the real calls.
    explicit DeviceController(NM_ShellState& state, const ControllerSeams& seams = {});
    // Stops the watcher threads (or cuts them off) before any part goes.
    ~DeviceController() override;
    DeviceController(const DeviceController&) = delete;
    DeviceController& operator=(const DeviceController&) = delete;

    // ---- ShellServices -----------------------------------------------------------------
    void CreatePopups(HINSTANCE instance) override;
    void DestroyPopups() override;
    void GetRegistryInfo() override;
    bool CheckContentFolders(bool initial) override;
    void ApplyStoredBrightness() override;
    void CheckMenuMoviePath() override;
    void StartWatchers() override;
    void StopWatchers() override;
    void StopDeviceWatch() override;

    void ShowSystemMessage(int stringId) override;
    void ShowWaitWindow(int timeoutSeconds) override;
    void HideWaitWindow() override;
    void ToggleVolumePopup() override;
    void SyncVolumeLevel() override;
    void SetMute(bool mute) override;
    void SetAudioOutput(int output) override;
    VolumeModel* Volume() override { return &m_volumeModel; }

    void OnKeyEvent(int kind, int key) override;
    void OnBatteryState(int percent, int flag) override;
    void OnTVOutOnOff(int on, int mode) override;
    void RunAlarmApp() override;
    void OnPowerOff(int choice) override;

    // ---- The parts -----------------------------------------------------------------------
    ShellPopups& Popups() { return m_popups; }
    DeviceKeys& Keys() { return m_keys; }
    DevicePower& Power() { return m_power; }
    DeviceWatcher& Watcher() { return m_watcher; }

private:
    // Declared in the order they are built: each part after those it refers to.
    NM_ShellState& m_state;
    const ControllerSeams m_seams;
    VolumeModel m_volumeModel;
    ShellPopups m_popups;
    VolumeRequests m_volume;
    DisplayOutputs m_outputs;
    BootSettings m_settings;
    Alarm m_alarm;
    ShellWatchHost m_watchHost;
    DeviceWatcher m_watcher;
    DevicePower m_power;
    DeviceKeys m_keys;
};

}  // namespace hubcore

// Puts hubcore::DeviceController behind SetShellServicesFactory (hubcore's start).
void UseDeviceController();
