// What the shell's window procedure, start-up and launcher ask of the controller's pop-up
// windows, watcher threads and device handling. The shell calls these through one object that
// CMainCtl owns; the default object below does the least that keeps the shell running (it
// traces system messages and ignores the rest), and a fuller one replaces it through
// SetShellServicesFactory. Tests put a recording object in its place the same way.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace hubcore {
class VolumeModel;
}

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // ---- Start and end -------------------------------------------------------------------
    // The four pop-up windows (system screen, volume, busy, system message), owned by instance.
    virtual void CreatePopups(HINSTANCE instance) {}
    virtual void DestroyPopups() {}
    // Applies the stored settings at start.
    virtual void GetRegistryInfo() {}
    // Notes whether the study content and game folders exist; true when that changed (or,
    // with initial, always once the flags are stored).
    virtual bool CheckContentFolders(bool initial) { return false; }
    virtual void ApplyStoredBrightness() {}
    virtual void CheckMenuMoviePath() {}
    // Binds the keys and starts the device-watch and power-notification threads.
    virtual void StartWatchers() {}
    // Unbinds the keys and stops both threads.
    virtual void StopWatchers() {}
    // Asks the device-watch thread to stop polling (entering USB mode).
    virtual void StopDeviceWatch() {}

    // ---- Pop-ups -------------------------------------------------------------------------
    // Shows the language string `stringId` in the system-message window.
    virtual void ShowSystemMessage(int stringId);
    virtual void ShowWaitWindow(int timeoutSeconds) {}
    virtual void HideWaitWindow() {}
    virtual void ToggleVolumePopup() {}
    virtual void SyncVolumeLevel() {}
    virtual void SetMute(bool mute) {}
    virtual void SetAudioOutput(int output) {}
    // The volume model, when these services keep one.
    virtual hubcore::VolumeModel* Volume() { return nullptr; }

    // ---- Controller ----------------------------------------------------------------------
    virtual void OnKeyEvent(int kind, int key) {}
    virtual void OnBatteryState(int percent, int flag) {}
    virtual void OnTVOutOnOff(int on, int mode) {}
    virtual void RunAlarmApp() {}
    virtual void OnPowerOff(int choice) {}
};

using ShellServicesFactory = std::function<std::unique_ptr<ShellServices>()>;
// Replaces the factory CMainCtl uses; an empty factory restores the default object.
void SetShellServicesFactory(ShellServicesFactory factory);
std::unique_ptr<ShellServices> MakeShellServices();
