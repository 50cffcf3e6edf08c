// The shell's services on the device: the controller's own work behind ShellServices. It owns
// the volume model, the four pop-up windows, the key subscriber list with its eleven bindings
// and the two watcher threads, applies the stored settings at boot, handles the keys, the hold
// switch, TV-out and HDMI, the alarm, a critical battery, power-off and suspend. Everything
// runs on the shell's GUI thread except what the watcher threads call (WatchHost).
#pragma once

#include "controller/key_subscribers.h"
#include "controller/volume_model.h"
#include "popups/popups.h"
#include "shell_services.h"
#include "shell_state.h"
#include "watchers/device_watcher.h"

#include <windows.h>

#include <memory>

class DeviceController : public ShellServices, private WatchHost {
public:
    // Needs the state record (g_shellState) to exist.
    DeviceController();
    ~DeviceController() override;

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
    VolumeModel* Volume() override { return &m_volume; }

    void OnKeyEvent(int kind, int key) override;
    void OnBatteryState(int percent, int flag) override;
    void OnTVOutOnOff(int on, int mode) override;
    void RunAlarmApp() override;
    void OnPowerOff(int choice) override;

    // ---- The controller's own steps ----------------------------------------------------
    // Font defaults by the system language: FONT\Reset always, FONT\Default where missing.
    void ApplyFontDefaults();
    void OnHoldOn();
    void OnHoldOff();
    void OnVolumeKey(int step);
    // Switches the primary display to a mode of that size; false when there is none or the
    // switch failed (resolution and task bar then stay).
    bool SetDisplayMode(DWORD width, DWORD height);
    void SetHDMIStatus(DWORD mode, DWORD width, DWORD height);
    // Closes the programs, switches WiFi off and saves the volume; true when a program was
    // asked to close. wifiWasOn tells whether WiFi was on.
    bool DoBeforeSystemOff(bool* wifiWasOn);
    void PrepareSuspend(bool withScreen);
    void ResumeAfterSuspend();
    void BindKeys();
    void UnbindKeys();

    ShellPopups& Popups() { return m_popups; }
    KeySubscriberList& Keys() { return m_keys; }
    DeviceWatcher& Watcher() { return m_watcher; }

private:
    // ---- WatchHost (device-watch and power-notification threads) -----------------------
    bool ImageViewerRunning() override;
    DWORD AudioOutMode() override;
    HWND ShellWindow() override;
    void Execute(const WatchAction& action) override;
    void OnUserIdle() override;

    void SwitchToTvOut(int mode);
    void StartCompositeSignal();
    void SwitchBackToPanel();
    void ApplyPanelPicture();
    void PowerOffNow(bool programsClosed, bool wifiWasOn, DWORD startTick);
    void SuspendNow(bool programsClosed, bool wifiWasOn, DWORD startTick, bool choiceReplaced,
                    DWORD storedType);

    NM_ShellState& m_state;
    VolumeModel m_volume;
    ShellPopups m_popups;
    KeySubscriberList m_keys;
    DeviceWatcher m_watcher;
    bool m_keysBound = false;
};

// The earphone state remembered when TV-out is switched on.
extern BYTE g_earphoneAtTvOut;

// Minutes the alarm rings before the device goes off, by "Alarm Duration" (0 rings on).
DWORD AlarmRingMinutes(DWORD durationIndex);

// Puts DeviceController behind SetShellServicesFactory (hubcore's start).
void UseDeviceController();
