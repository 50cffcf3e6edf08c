// The shell's command messages: menu commands, WM_MAIN_COMMAND sub-commands, the menu relay,
// timers, the firmware-update notice and activation by a second start.
#include "shell_handlers.h"

#include "main_ctl.h"
#include "shell_lifecycle.h"
#include "shell_messages.h"
#include "shell_state.h"
#include "shell_strings.h"
#include "programs/launcher.h"
#include "programs/program_table.h"

#include "device/registry_helpers.h"

namespace {

// Re-armed by a second hold-timer request within the period, the timer survives one more.
void CALLBACK HoldTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_shellState)
        return;
    // A request at 4 s sets the flag, the tick at 10 s only clears it, and the tick at 20 s ends
    // the hold. Several requests within one period count as one.
    if (g_shellState->holdTimerRearmed)
        g_shellState->holdTimerRearmed = 0;
    else
        g_shellState->holdTimerRunning = 0;
}

constexpr UINT kHoldTimerMs = 10000;

// Argument 1 cancels the hold; any other value starts it or extends a running one. The K6 model
// ignores the command.
HandlerResult OnHoldTimerCommand(HWND window, LPARAM argument) {
    NM_ShellState* state = g_shellState;
    if (!state || state->modelId == kModelK6)
        return Done();
    if (argument == 1) {
        state->holdTimerRunning = 0;
        KillTimer(window, TIMER_HOLD_ID);
        return Done();
    }
    if (state->holdTimerRunning) {
        state->holdTimerRearmed = 1;
        // Tells the sender that a hold was already running; the timer itself is not restarted.
        return 1;
    }
    // TV output is switched off before the hold begins, and only when it is on. The pause blocks
    // this thread for 100 ms.
    if (CMainCtl* controller = ShellController(); controller && state->tvOutOn) {
        controller->Services().OnTVOutOnOff(0, 0);
        Sleep(100);
    }
    SetTimer(window, TIMER_HOLD_ID, kHoldTimerMs, HoldTimerProc);
    state->holdTimerRunning = 1;
    return Done();
}

}  // namespace

HandlerResult OnFlashToMain(HWND window, WPARAM index, LPARAM) {
    // Tested before the lock, so the shell can be told to quit while a pop-up is showing.
    if (index == kMenuCommandQuit) {
        QuitShell();
        return Done();
    }
    // While the busy pop-up or a system message is up, taps on the menu run nothing.
    if (g_shellState && g_shellState->menuLocked)
        return std::nullopt;
    // A burst of taps runs one command: whatever queued up before and during it is dropped.
    UINT flashToMain = ShellMessages().flashToMain;
    // Removes taps queued before this one; the second call removes those that arrived while the
    // command ran.
    DrainQueued(window, flashToMain);
    RunMenuCommand(index);
    DrainQueued(window, flashToMain);
    return Done();
}

HandlerResult OnMainCommand(HWND window, WPARAM subCommand, LPARAM argument) {
    CMainCtl* controller = ShellController();
    switch (subCommand) {
    case MAIN_CMD_KEY_STATE:
    case MAIN_CMD_KEY:
        // Only the low byte of the argument is passed on as the key; the sub-command tells the
        // service which of the two messages came.
        if (controller)
            controller->Services().OnKeyEvent(static_cast<int>(subCommand),
                                              static_cast<int>(argument & 0xFF));
        break;
    case SET_SLEEP_TIMER:
        // The old timer goes first, so an argument of 0 simply cancels it. Otherwise the argument
        // is the delay in milliseconds, and the null callback makes the expiry arrive as WM_TIMER.
        KillTimer(window, TIMER_SLEEP_RESERVE_ID);
        if (argument)
            SetTimer(window, TIMER_SLEEP_RESERVE_ID, static_cast<UINT>(argument), nullptr);
        break;
    case MAIN_CMD_TOGGLE_VOLUME:
        if (controller)
            controller->Services().ToggleVolumePopup();
        break;
    case MAIN_CMD_RUN_CALENDAR:
        RunCalendar();
        break;
    case MAIN_CMD_HOLD_TIMER:
        return OnHoldTimerCommand(window, argument);
    case MAIN_CMD_APP_START:
        if (controller)
            controller->OnNotifyAppStart(static_cast<DWORD>(argument));
        break;
    case MAIN_CMD_APP_END:
        if (controller)
            controller->OnNotifyAppEnd(static_cast<DWORD>(argument));
        break;
    case MAIN_CMD_MENU_FOCUS:
        // Goes through the shell's own relay to the menu: 1 pauses the movie, any other value
        // resumes it.
        SendMessageW(window, WM_TO_MENU, argument == 1 ? kMoviePause : kMovieResume, 0);
        break;
    default:
        break;
    }
    return Done();
}

// Relays a code to the menu window under the registered message number, and does nothing while
// there is no menu.
HandlerResult OnToMenu(HWND, WPARAM code, LPARAM value) {
    HWND menu = FindWindowW(nullptr, kMenuWindowName);
    if (!menu)
        return Done();
    UINT mainToFlash = ShellMessages().mainToFlash;
    // Pausing, resuming and dropping touches take effect before the caller goes on.
    if (code == kMovieDropTouches || code == kMoviePause || code == kMovieResume)
        SendMessageW(menu, mainToFlash, code, value);
    else
        PostMessageW(menu, mainToFlash, code, value);
    return Done();
}

HandlerResult OnShellTimer(HWND window, WPARAM timerId, LPARAM) {
    if (timerId == TIMER_SLEEP_RESERVE_ID) {
        // Window timers repeat, so each is killed on its first tick to keep the power-off from
        // being requested again.
        KillTimer(window, timerId);
        // Clears the stored sleep setting, since the reservation has been used up. The alarm timer
        // leaves it alone.
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Sleep", 0);
        NKDbgPrintfW(u"===> Power Off by [TIMER_SLEEP_RESERVE_ID]\r\n");
    } else if (timerId == TIMER_ALARM_DURATION_ID) {
        KillTimer(window, timerId);
        NKDbgPrintfW(u"===> Power Off by [TIMER_ALARM_DURATION_ID]\r\n");
    } else {
        // Not one of the two timers handled here, so no result is given.
        return std::nullopt;
    }
    // Both end as the power-off key would.
    SendMessageW(window, WM_MAIN_COMMAND, MAIN_CMD_KEY, 16);
    return Done();
}

HandlerResult OnFirmwareUpgrade(HWND, WPARAM wParam, LPARAM) {
    NKDbgPrintfW(u"Main: WM_FIRMWARE_UPGRADE - wParam = %d\r\n", static_cast<int>(wParam));
    // A value of 1 ends the shell, with the task bar flag cleared before QuitShell so that the
    // exit sees it. Any other value tries the factory test first and opens the menu only if that
    // did not run.
    if (wParam == 1) {
        if (g_shellState)
            g_shellState->showTaskBarAtExit = 0;
        QuitShell();
    } else if (!RunFactoryTest()) {
        OpenMenuUnlessStartProgram();
    }
    return Done();
}

HandlerResult OnChangeLanguage(HWND, WPARAM language, LPARAM sublanguage) {
    // Language and sublanguage each use only the low 16 bits of their parameter.
    ShellStrings().Load(LOWORD(language), LOWORD(sublanguage));
    return Done();
}

HandlerResult OnActivateInstance(HWND, WPARAM, LPARAM) {
    // The volume level is brought up to date before the menu opens; without a controller the menu
    // still opens.
    if (CMainCtl* controller = ShellController())
        controller->Services().SyncVolumeLevel();
    OpenMenu();
    return Done();
}
