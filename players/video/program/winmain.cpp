// cinora's entry point: one instance (a second start brings the first to the front), the
// language library, the shell told of the start, then the window and its message loop.
#include "main_window.h"

#include "device/language_strings.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

#include <windows.h>

namespace cinora {
StringDll& Strings();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showMode) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, cinora::kMutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (HWND running = FindWindowW(kVideoPlayerWindowClass, nullptr))
            PostMessageW(running, WM_ACTIVATE_INSTANCE, 0, 0);
        CloseHandle(mutex);
        return 0;
    }
    cinora::Messages();
    DWORD language = 9, sublanguage = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"language", &language, 9);
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"sublanguage",
                        &sublanguage, 0);
    if (!cinora::Strings().Load(LOWORD(language), LOWORD(sublanguage))) {
        MessageBoxW(GetDesktopWindow(), u"String Dll does not exist!!", nullptr, MB_OK);
        CloseHandle(mutex);
        return 0;
    }
    PostWaitWindow(1, 0);
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramVideo);
    cinora::SetCommandLine(commandLine ? commandLine : u"");
    if (!cinora::InitInstance(instance, showMode)) {
        // Every failure after the start was announced ends it again and takes the busy
        // pop-up down.
        cinora::AnnounceEnd();
        PostWaitWindow(0, 0);
        CloseHandle(mutex);
        return 0;
    }
    SetDirectShowThreadPriority(1);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    SetDirectShowThreadPriority(0);
    CloseHandle(mutex);
    return static_cast<int>(message.wParam);
}
