// CMainCtl, the shell's controller: created at WM_CREATE, it runs the start-up sequence, keeps
// the running flags and auto-off hold lists up to date as programs announce themselves, checks
// for a firmware package and writes the device information file. Its pop-ups, watcher threads
// and device handling are reached through ShellServices.
#pragma once

#include "shell_services.h"

#include <windows.h>

#include <memory>

class CMainCtl {
public:
    CMainCtl();
    virtual ~CMainCtl();
    CMainCtl(const CMainCtl&) = delete;
    CMainCtl& operator=(const CMainCtl&) = delete;

    ShellServices& Services() { return *m_services; }

    // The start-up sequence, run once from WM_CREATE.
    void Start(HINSTANCE instance);
    // Stops the watchers and takes the pop-ups down (WM_DESTROY).
    void Shutdown();

    // MAIN_CMD_APP_START / MAIN_CMD_APP_END: running flags and the few programs whose start
    // takes the busy pop-up down or concerns another program.
    void OnNotifyAppStart(DWORD programId);
    void OnNotifyAppEnd(DWORD programId);
    // WM_LCD_AUTOOFF_STATE / WM_POWER_AUTOOFF_STATE: param 1 holds, anything else releases.
    void OnLCDAutoOffState(DWORD programId, DWORD param);
    void OnPowerAutoOffState(DWORD programId, DWORD param);

    // True when an updater was unpacked from a trusted package of this model and started.
    bool CheckFirmwareUpdate();
    // (Re)writes "\NAND\SYSTEM\nmsys.inf".
    void WriteDeviceInfo();

private:
    // Start steps 17 and 18: firmware update, factory test, menu.
    void StartupUpdateOrTest();

    std::unique_ptr<ShellServices> m_services;
};

// The controller while the shell window lives (null before WM_CREATE has made it and after
// WM_DESTROY), and its services.
CMainCtl* ShellController();
ShellServices* ShellServicesIfRunning();
