// The shell's device and settings messages: USB, WiFi, auto-off, brightness, button sound,
// and the pop-up and controller requests that part of the controller carries out.
#include "shell_handlers.h"

#include "auto_off_timeouts.h"
#include "main_ctl.h"
#include "shell_lifecycle.h"
#include "shell_messages.h"
#include "shell_settings.h"
#include "shell_state.h"
#include "controller/volume_model.h"
#include "programs/launcher.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"

namespace {

// Keeps three things in step: the radio, the stored "WiFi State" and the other programs, which
// learn of the change from a broadcast with wParam 1 or 0. The broadcast goes last, so a receiver
// that reads the registry finds the new value.
void SetWiFiPower(bool on) {
    if (on)
        NM_SetWiFiPowerOn();
    else
        NM_SetWiFiPowerOff();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"WiFi State", on ? 1 : 0);
    PostMessageW(HWND_BROADCAST, WM_WIFI_STATE, on ? 1 : 0, 0);
}

// Storage mode: everything closes, the USB screen starts and the shell leaves.
void EnterUsbStorageMode(HWND window) {
    NM_ShellState* state = g_shellState;
    // Taken before any work, so the time spent on flushing, TV-out and WiFi counts towards the
    // two-second limit below.
    DWORD start = GetTickCount();
    NM_SetKeyBusy(TRUE);
    RegFlushKey(HKEY_CURRENT_USER);
    // Set before anything else: the device-watch thread skips its cycles from here on.
    state->usbStorageAttached = 1;
    // Posted, so these two holds wait in the queue; the direct ApplyLCDTimeouts and
    // ApplyPowerTimeouts calls further down do not depend on them having been handled.
    PostMessageW(window, WM_LCD_AUTOOFF_STATE, kProgramUsbStorage, 1);
    PostMessageW(window, WM_POWER_AUTOOFF_STATE, kProgramUsbStorage, 1);
    SignalUserActivity();
    if (state->HasModelBit(kModelTvOffBeforeUsb) && state->tvOutOn) {
        if (ShellServices* services = ShellServicesIfRunning())
            services->OnTVOutOnOff(0, 0);
        Sleep(100);
    }
    // The model bit is tested first, so the radio is not queried on a model without WiFi. Unlike
    // SetWiFiPower, this path stores the new state but broadcasts nothing.
    if (state->HasModelBit(kModelHasWiFi) && NM_GetWiFiPowerState()) {
        NM_SetWiFiPowerOff();
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"WiFi State", 0);
    }
    // Give the programs up to two seconds from the attach to save and close.
    if (CloseAllPrograms())
        for (int wait = 0; wait < 20 && GetTickCount() - start < 2000; ++wait)
            Sleep(100);
    // Added on top of the wait above: when that wait ran its full length, about 2.5 seconds have
    // passed since the attach.
    Sleep(500);
    // The selectors 4 and 8 lie outside the ranges 1 to 3 and 5 to 7 that OnAutoOffTimeout
    // accepts. The held argument is passed as true outright instead of being taken from the hold
    // lists.
    ApplyLCDTimeouts(4, true);
    ApplyPowerTimeouts(8, true);
    HideMenuAtExit(1);
    RunUsbScreen();
    NM_SetKeyBusy(FALSE);
    if (ShellServices* services = ShellServicesIfRunning())
        services->StopDeviceWatch();
    // Must be set before QuitShell, whose WM_CLOSE starts the teardown of the window.
    state->leavingForUsb = 1;
    QuitShell();
}

}  // namespace

// An attach runs the whole storage-mode sequence inside this call, so the window handles nothing
// else from its queue during the sleeps. The two redraw codes only switch a flag that starts at 1.
HandlerResult OnUsbNotify(HWND window, WPARAM code, LPARAM) {
    NM_ShellState* state = g_shellState;
    if (!state)
        return Done();
    if (code == USB_ATTACH) {
        EnterUsbStorageMode(window);
    } else if (code == USB_VOLUME_REDRAW_ON) {
        state->redrawVolumeOnStep = 1;
        SignalUserActivity();
    } else if (code == USB_VOLUME_REDRAW_OFF) {
        state->redrawVolumeOnStep = 0;
    }
    return Done();
}

// The power hold is posted under the same program id for both codes, so the disconnect releases
// exactly what the ready code added. Without a state record the result is 1, not the 0 used
// elsewhere.
HandlerResult OnUsbConnection(HWND window, WPARAM code, LPARAM) {
    NM_ShellState* state = g_shellState;
    if (!state)
        return 1;
    if (code == USB_SERIAL_DISCONNECTED) {
        state->usbSerialAttached = 0;
        PostMessageW(window, WM_POWER_AUTOOFF_STATE, kProgramUsbSerial, 0);
    } else if (code == USB_SERIAL_READY) {
        state->usbSerialAttached = 1;
        PostMessageW(window, WM_POWER_AUTOOFF_STATE, kProgramUsbSerial, 1);
        NM_SetUMSReady();
    }
    return Done();
}

// The request is in lParam: 0 turns WiFi off, 1 turns it on with a message, 2 reports the state, 3
// turns it on silently and 4 opens the dialog, or shows message 356 when the power is off.
HandlerResult OnWiFiControl(HWND window, WPARAM, LPARAM request) {
    if (!ModelHasWiFi())
        return Done();
    // Requests already waiting behind this one are discarded: if 1 and 0 were posted in a row,
    // handling the 1 removes the 0.
    DrainQueued(window, WM_WIFI_CONTROL);
    ShellServices* services = ShellServicesIfRunning();
    // Without running services the messages are skipped, but the power changes still take place.
    auto message = [services](int id) {
        if (services)
            services->ShowSystemMessage(id);
    };
    switch (request) {
    case 0:
        SetWiFiPower(false);
        break;
    case 1:
    case 3:
        SetWiFiPower(true);
        if (request == 1) {
            message(357);
            // Holds the handler for two seconds after the message; request 3 returns without this
            // pause.
            Sleep(2000);
        }
        break;
    case 2:
        message(NM_GetWiFiPowerState() ? 355 : 356);
        break;
    case 4:
        if (NM_GetWiFiPowerState())
            OpenWiFiDialog();
        else
            message(356);
        break;
    default:
        break;
    }
    // Taps made while a message was up are dropped.
    DrainQueued(window, WM_WIFI_CONTROL);
    DrainQueued(window, ShellMessages().flashToMain);
    return Done();
}

// The second argument tells whether some program holds that auto-off: with one entry in
// lcdHolders, a value of 2 calls ApplyLCDTimeouts(2, true). Values outside the two ranges, 4 and 8
// among them, change nothing.
HandlerResult OnAutoOffTimeout(HWND, WPARAM which, LPARAM) {
    NM_ShellState* state = g_shellState;
    if (!ShellController())
        return Done();
    // The settings program wrote the new values before posting; lParam is not needed.
    if (which >= 1 && which <= 3)
        ApplyLCDTimeouts(static_cast<int>(which), !state->lcdHolders.empty());
    else if (which >= 5 && which <= 7)
        ApplyPowerTimeouts(static_cast<int>(which), !state->powerHolders.empty());
    return Done();
}

// The controller does the hold keeping; without one the message is dropped, yet still answered
// with 0.
HandlerResult OnLCDAutoOffStateMessage(HWND, WPARAM programId, LPARAM param) {
    if (CMainCtl* controller = ShellController())
        controller->OnLCDAutoOffState(static_cast<DWORD>(programId), static_cast<DWORD>(param));
    return Done();
}

HandlerResult OnPowerAutoOffStateMessage(HWND, WPARAM programId, LPARAM param) {
    if (CMainCtl* controller = ShellController())
        controller->OnPowerAutoOffState(static_cast<DWORD>(programId), static_cast<DWORD>(param));
    return Done();
}

// Target 0 sets the panel and stores the level. Target 1 only stores the 3D level, and only on a
// model with the 3D panel bit. A negative level arrives as a huge unsigned number and fails the
// upper limit.
HandlerResult OnChangeBrightness(HWND, WPARAM level, LPARAM target) {
    NM_ShellState* state = g_shellState;
    if (level < 1 || level > 10)
        return Done();
    DWORD model = state ? state->modelId : GetModelID();
    if (target == 0) {
        NM_SetLCDBrightness(model, static_cast<DWORD>(level));
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"LCD Brightness",
                      static_cast<DWORD>(level));
    } else if (target == 1 && (model & kModel3DPanel)) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"LCD Brightness 3D",
                      static_cast<DWORD>(level));
    }
    return Done();
}

HandlerResult OnChangeButtonEffect(HWND, WPARAM, LPARAM) {
    NM_ShellState* state = g_shellState;
    if (!state)
        return Done();
    // The message carries no values; both are read again from the registry straight into the
    // shared record.
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSoundKey, u"Button Sound", &state->buttonSound, 1);
    state->buttonSoundPath = RegReadString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath",
                                           u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav");
    return Done();
}

HandlerResult OnBroadcastSysVol(HWND, WPARAM, LPARAM lParam) {
    NM_ShellState* state = g_shellState;
    if (!state)
        return Done();
    ShellServices* services = ShellServicesIfRunning();
    hubcore::VolumeModel* model = services ? services->Volume() : nullptr;
    // The live model has priority; the copy in the state record serves when the services are not
    // running or keep no model, as the default services do.
    const VolumeState volume = model ? model->Snapshot() : state->volumeState;
    PostMessageW(HWND_BROADCAST, ShellMessages().changeSysVol,
                 PackSysVol(volume.volume, volume.muted != 0), lParam);
    return Done();
}

// ---- Requests the pop-ups and the controller carry out ------------------------------------

HandlerResult OnBatteryStateMessage(HWND, WPARAM percent, LPARAM flag) {
    if (ShellServices* services = ShellServicesIfRunning())
        services->OnBatteryState(static_cast<int>(percent), static_cast<int>(flag));
    return Done();
}

// Only 1 mutes; every other value unmutes.
HandlerResult OnSetMute(HWND, WPARAM mute, LPARAM) {
    if (ShellServices* services = ShellServicesIfRunning())
        services->SetMute(mute == 1);
    return Done();
}

HandlerResult OnAudioOutput(HWND, WPARAM output, LPARAM) {
    ShellServices* services = ShellServicesIfRunning();
    // Any output other than 1 or 2, 0 included, is ignored.
    if (services && (output == 1 || output == 2))
        services->SetAudioOutput(static_cast<int>(output));
    return Done();
}

HandlerResult OnShowWaitWindow(HWND, WPARAM show, LPARAM timeoutSeconds) {
    if (ShellServices* services = ShellServicesIfRunning()) {
        // The timeout is read only for showing; any value other than 1 hides the window.
        if (show == 1)
            services->ShowWaitWindow(static_cast<int>(timeoutSeconds));
        else
            services->HideWaitWindow();
    }
    return Done();
}

HandlerResult OnAlarmNotification(HWND, WPARAM, LPARAM) {
    NKDbgPrintfW(u"Main ===> WM_ALARM_NOTIFICATION\r\n");
    if (ShellServices* services = ShellServicesIfRunning())
        services->RunAlarmApp();
    return Done();
}

HandlerResult OnTVOutOnOffMessage(HWND, WPARAM on, LPARAM mode) {
    NM_ShellState* state = g_shellState;
    ShellServices* services = ShellServicesIfRunning();
    // Compares the whole id, not a bit: 7968 is 0x1F20, which contains the bits 0x20, 0x100 and
    // 0x400 that ModelBit also gives to separate features.
    if (services && state->modelId != kModelK6)
        services->OnTVOutOnOff(static_cast<int>(on), static_cast<int>(mode));
    return Done();
}

HandlerResult OnSystemOffSelect(HWND, WPARAM choice, LPARAM) {
    if (ShellServices* services = ShellServicesIfRunning())
        services->OnPowerOff(static_cast<int>(choice));
    return Done();
}
