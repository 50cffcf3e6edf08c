// Registered messages and the posts to the shell.
#include "menu_messages.h"

#include "device/shell_link.h"

#include <initializer_list>

namespace {

MenuRegisteredMessages Register() {
    // Registered with the others; the host does not use them.
    for (const WCHAR* unused : {kChangeSysVolMessage, kRequestBatteryInfoMessage,
                                kChangeGuideSoundMessage, kChangeBrightnessMessage})
        RegisterWindowMessageW(unused);
    return {
        RegisterWindowMessageW(kFlashToMainMessage),
        RegisterWindowMessageW(kMainToFlashMessage),
        RegisterWindowMessageW(kChangeThemeMessage),
        RegisterWindowMessageW(kChangeButtonEffectMessage),
    };
}

// Registered at load: the numbers are ready before any window.
MenuRegisteredMessages g_messages = Register();

}  // namespace

const MenuRegisteredMessages& MenuMessages() {
    return g_messages;
}

void RegisterMenuMessages() {
    g_messages = Register();
}

void PostToShell(WPARAM index, HWND movieWindow) {
    if (HWND shell = FindShellWindow())
        PostMessageW(shell, MenuMessages().flashToMain, index, 0);
    RemoveQueuedMouseMessages(movieWindow);
}

void RemoveQueuedMouseMessages(HWND window) {
    if (!window)
        return;
    MSG msg;
    while (PeekMessageW(&msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}
