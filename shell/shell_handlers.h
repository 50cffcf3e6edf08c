// Handlers of the shell window's messages, one per message of the protocol. Each returns the
// message's result, or nothing to let DefWindowProc have it.
#pragma once

#include <windows.h>

#include <optional>

using HandlerResult = std::optional<LRESULT>;

// Returns an optional that holds 0, which is not the same as an empty one: 0 ends the message
// here, while an empty result passes it on to DefWindowProc.
inline HandlerResult Done() {
    return 0;
}

// Removes every message of one number queued for the window.
inline void DrainQueued(HWND window, UINT message) {
    MSG msg;
    // The call in the condition does the removing, and the loop ends once no match is left. The
    // number serves as both ends of the filter, so it must not be 0: a 0 to 0 range means no
    // filter and would empty the whole queue.
    while (PeekMessageW(&msg, window, message, message, PM_REMOVE)) {
    }
}

HandlerResult OnShellTimer(HWND window, WPARAM timerId, LPARAM);
HandlerResult OnFirmwareUpgrade(HWND, WPARAM wParam, LPARAM);
HandlerResult OnChangeLanguage(HWND, WPARAM language, LPARAM sublanguage);
HandlerResult OnMainCommand(HWND window, WPARAM subCommand, LPARAM argument);
HandlerResult OnBroadcastSysVol(HWND, WPARAM, LPARAM lParam);
HandlerResult OnBatteryStateMessage(HWND, WPARAM percent, LPARAM flag);
HandlerResult OnToMenu(HWND, WPARAM code, LPARAM value);
HandlerResult OnUsbNotify(HWND window, WPARAM code, LPARAM);
HandlerResult OnUsbConnection(HWND window, WPARAM code, LPARAM);
HandlerResult OnSetMute(HWND, WPARAM mute, LPARAM);
HandlerResult OnAudioOutput(HWND, WPARAM output, LPARAM);
HandlerResult OnShowWaitWindow(HWND, WPARAM show, LPARAM timeoutSeconds);
HandlerResult OnAlarmNotification(HWND, WPARAM, LPARAM);
HandlerResult OnWiFiControl(HWND window, WPARAM, LPARAM request);
// Takes 1 to 3 for the LCD and 5 to 7 for the power timeouts.
HandlerResult OnAutoOffTimeout(HWND, WPARAM which, LPARAM);
HandlerResult OnLCDAutoOffStateMessage(HWND, WPARAM programId, LPARAM param);
HandlerResult OnPowerAutoOffStateMessage(HWND, WPARAM programId, LPARAM param);
HandlerResult OnTVOutOnOffMessage(HWND, WPARAM on, LPARAM mode);
HandlerResult OnActivateInstance(HWND, WPARAM, LPARAM);
HandlerResult OnSystemOffSelect(HWND, WPARAM choice, LPARAM);
HandlerResult OnFlashToMain(HWND window, WPARAM index, LPARAM);
// Level runs from 1 to 10; target is 0 for the normal and 1 for the 3D brightness.
HandlerResult OnChangeBrightness(HWND, WPARAM level, LPARAM target);
HandlerResult OnChangeButtonEffect(HWND, WPARAM, LPARAM);
