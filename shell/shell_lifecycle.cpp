// Menu window and shell teardown operations.
#include "shell_lifecycle.h"

#include "shell_state.h"
#include "programs/launcher.h"
#include "programs/program_table.h"

#include "device/file_helpers.h"
#include "device/process_helpers.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "device/taskbar.h"

namespace {

constexpr WCHAR kFactoryTestProgram[] = u"\\SD Card\\K1TestApp\\K1TestMain.exe";

// Matches by window title alone, whatever the class, and gives null while no menu window exists.
HWND FindMenuWindow() {
    return FindWindowW(nullptr, kMenuWindowName);
}

}  // namespace

void OpenMenu() {
    if (FindMenuWindow())
        ShowMenuWindow();
    else
        RunMenuHost();
}

void ShowMenuWindow() {
    HWND menu = FindMenuWindow();
    if (!menu)
        return;
    HideTaskBar(0);
    // Shown before it is given the foreground and the focus, since a hidden window is no use as
    // the target of input.
    ShowWindow(menu, SW_SHOW);
    SetForegroundWindow(menu);
    SetFocus(menu);
}

void HideMenuAtExit(DWORD showTaskBar) {
    if (HWND menu = FindMenuWindow())
        ShowWindow(menu, SW_HIDE);
    if (showTaskBar)
        ShowTaskBar();
}

// The shell window comes last, after the helper programs and the menu have been told to go. It
// gets WM_CLOSE where the others get WM_DESTROY, so its own window procedure decides how the close
// proceeds.
void QuitShell() {
    PostToWindow(nullptr, kButtonSoundWindowName, WM_DESTROY, 0, 0);
    PostToWindow(u"NEMAR_SYSTEMTRAY", nullptr, WM_DESTROY, 0, 0);
    if (ModelHasWiFi())
        PostToWindow(u"NEMAR_WIFI_RESTORATION", u"NEMAR_WIFI_RESTORATION", WM_DESTROY, 0, 0);
    PostToWindow(nullptr, kMenuWindowName, WM_DESTROY, 0, 0);
    PostToWindow(kShellWindowClass, nullptr, WM_CLOSE, 0, 0);
}

void CloseLauncherWindow() {
    HWND launcher = FindWindowW(kLauncherWindowClass, nullptr);
    if (!launcher)
        return;
    // Hidden first, so it leaves the screen without waiting for its thread to reach the posted
    // WM_DESTROY.
    ShowWindow(launcher, SW_HIDE);
    PostMessageW(launcher, WM_DESTROY, 0, 0);
    Sleep(10);
}

bool RunFactoryTest() {
    if (!FileExists(kFactoryTestProgram))
        return false;
    StartProcess(kFactoryTestProgram, u"", FALSE);
    // Cleared before QuitShell, so that the teardown finds it at 0 instead of its initial 1.
    if (g_shellState)
        g_shellState->showTaskBarAtExit = 0;
    QuitShell();
    return true;
}

void OpenMenuUnlessStartProgram() {
    DWORD startProgram = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Start Program",
                        &startProgram, 0);
    if (startProgram == 0)
        OpenMenu();
}
