// Power-off and suspend, the resume that follows a suspend, a critical battery and the idle
// transition.
#include "controller/device_power.h"

#include "controller/boot_settings.h"
#include "controller/controller_seams.h"
#include "controller/display_outputs.h"
#include "controller/volume_model.h"
#include "auto_off_timeouts.h"
#include "main_ctl.h"
#include "popups/popups.h"
#include "programs/launcher.h"
#include "programs/player_control.h"
#include "shell_handlers.h"
#include "shell_messages.h"
#include "shell_settings.h"
#include "shell_state.h"
#include "watchers/device_watcher.h"

#include "device/device_drivers.h"
#include "device/message_box.h"
#include "device/registry_helpers.h"
#include "device/usb_function.h"

#include <sipapi.h>

namespace hubcore {

namespace {

// Takes the device down and, after a suspend, brings it back. OnPowerOff stops timers and TV-out,
// has DoBeforeSystemOff close programs and save state, then takes the power-off or the suspend
// path by the stored type or the caller's choice. SuspendNow carries on after the system call once
// the device wakes, and ResumeAfterSuspend restores the brightness, timeouts, volume and watcher
// threads. A critical battery joins the same route through a key command sent to the shell window.
constexpr DWORD kPowerOffType = 1;
constexpr DWORD kSuspendType = 2;
// How long the suspend waits for the keys to be released (200 ms a look).
constexpr int kKeyReleaseLooks = 50;
constexpr DWORD kWatchStopBoundMs = 5000;

void WriteOffType(DWORD type) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kPioKey, u"OffType", type);
}

void DarkenPanel(DWORD modelId) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\Builtin\\Backlight", u"LCDIClk", 0);
    // Level 0 lies outside the stored range of 1 to 10; on a resume ApplyStoredBrightness sets the
    // user's level before NM_SetLCDOn.
    NM_SetLCDBrightness(modelId, 0);
    NM_SetLCDOff();
}

}  // namespace

DevicePower::DevicePower(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups,
                         DeviceWatcher& watcher, DisplayOutputs& outputs, BootSettings& settings,
                         const ControllerSeams& seams)
    : m_state(state),
      m_volume(volume),
      m_popups(popups),
      m_watcher(watcher),
      m_outputs(outputs),
      m_settings(settings),
      m_seams(seams) {}

void DevicePower::WaitForClosingPrograms(bool closed, bool wifiWasOn, DWORD startTick) {
    // With no program closed and WiFi already off there is nothing to wait for.
    if (!closed && !wifiWasOn)
        return;
    // Fills the time since startTick up to 3000 ms instead of adding a fixed wait: with 1500 ms
    // gone about fifteen looks remain, with 3200 ms gone none. The cap of 30 looks ends the loop
    // even if the tick count stands still, and the unsigned subtraction stays right when
    // GetTickCount wraps.
    for (int look = 0; look < 30 && GetTickCount() - startTick < 3000; ++look)
        m_seams.Wait(100);
}

void DevicePower::OnPowerOff(int choice) {
    NKDbgPrintfW(u"MainCtl::OnPowerOff +++\n");
    // Taken before the programs are closed, so the time spent on that counts towards the limit in
    // WaitForClosingPrograms.
    DWORD start = GetTickCount();
    HWND shell = m_state.shellWindow;
    m_state.powerKeyHeld = 1;
    KillTimer(shell, TIMER_SLEEP_RESERVE_ID);
    KillTimer(shell, TIMER_ALARM_DURATION_ID);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Sleep", 0);
    // A composite request whose signal never started has darkened the panel and switched the
    // display mode as well: it is taken back too, or a resume wakes in the TV's mode with the
    // request still pending.
    if (m_state.tvOutOn || m_state.tvOutRequested) {
        m_outputs.OnTVOutOnOff(0, 0);
        m_seams.Wait(100);
    }

    NKDbgPrintfW(u"------------>>(1) DoBeforeSystemOff() - dwTick = %d\r\n", GetTickCount());
    bool wifiWasOn = false;
    bool closed = DoBeforeSystemOff(&wifiWasOn);

    // Only the two types exist; anything else stored would leave the device neither off nor
    // usable (programs closed, keys waiting for the power-off), so it counts as power off.
    DWORD stored = ReadSetting(kPioKey, u"OffType", kPowerOffType);
    if (stored != kPowerOffType && stored != kSuspendType) {
        stored = kPowerOffType;
        WriteOffType(stored);
    }
    DWORD type = stored;
    // A choice of 1 or 2 overrides the stored type for this run; any other value, such as the
    // power key's 0, keeps it. With 1 stored and choice 2, OffType becomes 2, the device suspends,
    // and SuspendNow writes 1 back after waking.
    bool choiceReplaced =
        choice == static_cast<int>(kPowerOffType) || choice == static_cast<int>(kSuspendType);
    if (choiceReplaced) {
        m_state.powerOffByKey = 1;
        type = static_cast<DWORD>(choice);
        // On the power-off path the override stays written; GetRegistryInfo sets OffType again
        // from "Power Off Type" at the next boot.
        WriteOffType(type);
    }

    if (type == kPowerOffType)
        PowerOffNow(closed, wifiWasOn, start);
    else
        SuspendNow(closed, wifiWasOn, start, choiceReplaced, stored);
    NKDbgPrintfW(u"MainCtl::OnPowerOff ---\n");
}

void DevicePower::PowerOffNow(bool programsClosed, bool wifiWasOn, DWORD startTick) {
    m_popups.ShowSystemScreen(SystemPicture::kPowerOff);
    // Keeps the picture visible before the panel goes dark. These 1.5 seconds also count towards
    // the 3 second limit below.
    m_seams.Wait(1500);
    DarkenPanel(m_state.modelId);
    WaitForClosingPrograms(programsClosed, wifiWasOn, startTick);
    NKDbgPrintfW(u"------------>>(5) NM_SetSpkPowerOff() - dwTick = %d\r\n", GetTickCount());
    NM_SetSpkPowerOff(FALSE);
    m_seams.Wait(2000);
    NKDbgPrintfW(u"------------>>(6) GwesPowerOffSystem() - dwTick = %d\r\n", GetTickCount());
    m_seams.PowerOffSystem();
}

void DevicePower::SuspendNow(bool programsClosed, bool wifiWasOn, DWORD startTick,
                             bool choiceReplaced, DWORD storedType) {
    PrepareSuspend(true);
    WaitForClosingPrograms(programsClosed, wifiWasOn, startTick);
    NKDbgPrintfW(u"------------>>(5) NM_SetSpkPowerOff(bIsWiFiOn = %d) - dwTick = %d\r\n",
                 wifiWasOn ? 1 : 0, GetTickCount());
    NM_SetSpkPowerOff(wifiWasOn ? TRUE : FALSE);
    m_seams.Wait(2000);
    NKDbgPrintfW(u"------------>>(6) GwesPowerOffSystem() - dwTick = %d\r\n", GetTickCount());
    m_seams.PowerOffSystem();

    // Awake again.
    m_seams.Wait(2000);
    NKDbgPrintfW(u"Wakeup 1\r\n");
    // Put back early in the wake-up, or a choice meant for one suspend would become the stored
    // type for the next.
    if (choiceReplaced)
        WriteOffType(storedType);
    NKDbgPrintfW(u"Wakeup 2\r\n");
    ResumeAfterSuspend();
    m_state.bootMode = NM_GetBootMode();
    NKDbgPrintfW(u"===============> Main - BootMode(1) = %d\r\n", m_state.bootMode);
    m_state.bootMode = NM_GetBootMode();
    NKDbgPrintfW(u"===============> Main - BootMode(2) = %d\r\n", m_state.bootMode);
    // Checked once the resume is complete, so the alarm process starts with the volume restored
    // and the panel lit.
    if (m_state.bootMode == 2)
        RunAlarmProcess();
    if (NM_GetUSBMode() != 0)
        NM_SetUSBMode(0);
    if (CMainCtl* controller = ShellController())
        controller->CheckFirmwareUpdate();
}

bool DevicePower::DoBeforeSystemOff(bool* wifiWasOn) {
    *wifiWasOn = false;
    // Stays set through the whole shutdown; ResumeAfterSuspend clears it near its end, and the
    // power-off path does not.
    NM_SetKeyBusy(TRUE);
    CloseOpenMsgBox();
    if (m_popups.IsVolumeVisible())
        m_popups.HideVolume();

    NKDbgPrintfW(u"------------>>(2) CloseAllPrograms() - dwTick = %d\r\n", GetTickCount());
    bool closed = CloseAllPrograms();
    if (closed)
        m_seams.Wait(100);

    // The model bit comes first, so the radio is not queried on a model without WiFi. The earlier
    // state goes back to the caller, where it affects the closing wait and, on a suspend, the
    // speaker call.
    if (m_state.HasModelBit(kModelHasWiFi) && NM_GetWiFiPowerState()) {
        *wifiWasOn = true;
        NKDbgPrintfW(u"------------>>(3) NM_SetWiFiPowerOff() +++ dwTick = %d\r\n", GetTickCount());
        NM_SetWiFiPowerOff();
        NKDbgPrintfW(u"------------>>(4) NM_SetWiFiPowerOff() --- dwTick = %d\r\n", GetTickCount());
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"WiFi State", 0);
        PostMessageW(HWND_BROADCAST, WM_WIFI_STATE, 0, 0);
    }

    // RestoreVolume is the counterpart, run at boot and after a resume.
    m_volume.SaveVolume(false);

    SIPINFO sip{};
    // SipGetInfo needs the structure's size filled in beforehand; SIPINFO takes 48 bytes with
    // 32-bit pointers.
    sip.cbSize = 48;
    if (SipGetInfo(&sip) && (sip.fdwFlags & SIPF_ON)) {
        // Only the visible flag is cleared, so the input panel's other flags go back as they were
        // read.
        sip.fdwFlags &= ~static_cast<DWORD>(SIPF_ON);
        SipSetInfo(&sip);
        m_seams.Wait(1);
    }
    return closed;
}

void DevicePower::PrepareSuspend(bool withScreen) {
    HWND shell = m_state.shellWindow;
    SendMessageW(shell, WM_TO_MENU, kMovieDropTouches, 0);
    m_state.holdTimerRunning = 0;
    // Without the screen, the picture, the darkening, the busy window and the key wait are all
    // skipped; the timeouts, the watcher stop and the flag resets still happen.
    if (withScreen) {
        m_popups.ShowSystemScreen(SystemPicture::kSuspend);
        m_seams.Wait(1300);
    }
    ApplyLCDTimeouts(4, true);
    ApplyPowerTimeouts(8, true);
    m_seams.Wait(10);
    if (withScreen) {
        DarkenPanel(m_state.modelId);
        // The panel is already dark, so the change from the picture to the busy window is not
        // seen. ResumeAfterSuspend hides the busy window as its last step.
        m_popups.HideSystemScreen();
        m_popups.ShowBusy(60);
        NKDbgPrintfW(u"Check Auto Off Flag or Button Release - Start\r\n");
        // The device-watch thread notes the release; a key that stays down (or a thread that
        // is gone) does not keep the device from sleeping.
        for (int look = 0; look < kKeyReleaseLooks; ++look) {
            // Fifty looks of 200 ms give at most about 10 seconds. A power-off by key 16 or by an
            // explicit choice has set powerOffByKey and leaves at the first look.
            if (m_state.powerOffByKey || m_state.keysReleased)
                break;
            m_seams.Wait(200);
        }
        NKDbgPrintfW(u"Check Auto Off Flag or Button Release - End\r\n");
    }
    // Must follow the loop above: the device-watch thread is what notes the key release, and
    // stopping it sooner would make the loop run its full time.
    m_watcher.StopDeviceWatch(kWatchStopBoundMs);
    ResetRunningFlags();
    m_state.acOnline = 0;
}

void DevicePower::ResumeAfterSuspend() {
    HWND shell = m_state.shellWindow;
    SendMessageW(shell, WM_TO_MENU, kMovieDropTouches, 0);
    SendMessageW(shell, WM_TO_MENU, kMovieResume, 0);
    m_settings.ApplyStoredBrightness();
    ApplyLCDTimeouts(3, false);
    ApplyPowerTimeouts(7, false);

    RunGameManager(u"/install_dev_info");
    // With initial false, the menu is told only if a folder appeared or vanished since the last
    // check.
    if (m_settings.CheckContentFolders(false))
        SendMessageW(shell, WM_TO_MENU, kMovieContentChanged, 0);
    RunSettings(u"/HIDE");

    // These flags are cleared before the watcher starts again, so nothing its threads note is
    // wiped out. A keysReleased or powerOffByKey left set would also make the next suspend skip
    // its key wait.
    m_state.usbStorageAttached = 0;
    m_state.powerKeyHeld = 0;
    m_state.keysReleased = 0;
    m_state.powerOffByKey = 0;

    if (CMainCtl* controller = ShellController())
        controller->WriteDeviceInfo();
    m_volume.RestoreVolume();
    m_watcher.Start();

    if (m_state.dictionaryOnResume) {
        // Cleared before the launch so that one request opens the dictionary once.
        m_state.dictionaryOnResume = 0;
        RunDictionary();
    }
    SendMessageW(shell, WM_TO_MENU, kMovieDropTouches, 0);
    m_seams.Wait(500);
    if (m_state.HasModelBit(kModelHasWiFi))
        DrainQueued(shell, WM_WIFI_CONTROL);
    // Light, keys and busy window come last, so the user gets the device back only after the menu,
    // volume and watchers are restored.
    NM_SetLCDOn();
    NM_SetKeyBusy(FALSE);
    m_popups.HideBusy();
}

void DevicePower::OnBatteryState(int percent, int flag) {
    if (flag != BATTERY_FLAG_CRITICAL)
        return;
    NKDbgPrintfW(u"Main => critical battery (%d%%): power off\r\n", percent);
    PostPlayerControl(kPlayerPause);
    m_seams.Wait(50);
    m_popups.ShowSystemScreen(SystemPicture::kLowBattery);
    m_seams.Wait(2000);
    // Forces a full power-off whatever type is stored, since a suspended device would go on
    // drawing on the battery.
    WriteOffType(kPowerOffType);
    // Takes the power key's own route: the binding for key 16 sets powerOffByKey and calls
    // OnPowerOff(0), which then reads the type written just above.
    SendMessageW(m_state.shellWindow, WM_MAIN_COMMAND, MAIN_CMD_KEY, 16);
}

void DevicePower::OnUserIdle() {
    NKDbgPrintfW(u"===============> PBT_TRANSITION to useridle => Power Off\r\n");
    CloseOpenMsgBox();
    // Applies the same power timeouts as PrepareSuspend; OnPowerOff is not called from here, and
    // no programs are closed.
    ApplyPowerTimeouts(8, true);
}

}  // namespace hubcore
