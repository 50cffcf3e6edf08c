// foldernav: the file browser. The window object is made before WinMain runs (it looks the
// shell's window up then) and cleans up at exit whatever the close has not.
#include "browser_strings.h"
#include "browser_window.h"

#include "device/frame_message_loop.h"
#include "device/program_messages.h"

foldernav::CFileBrowserWnd g_fileBrowser;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (!foldernav::LoadBrowserStrings()) {
        MessageBoxW(GetDesktopWindow(), u"Fail to resource library.", u"foldernav.exe",
                    MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST);
        return -1;
    }
    // A second instance leaves the first alone.
    CreateMutexW(nullptr, TRUE, kFileBrowserWindowClass);
    if (GetLastError() == ERROR_ALREADY_EXISTS || !g_fileBrowser.Create(instance)) {
        foldernav::FreeBrowserStrings();
        return -1;
    }
    int exitCode = frame::RunMessageLoop();
    foldernav::FreeBrowserStrings();
    return exitCode;
}
