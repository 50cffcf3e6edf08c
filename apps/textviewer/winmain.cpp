// leafread: the text viewer. Shows the shell's busy pop-up while it starts, refuses a second
// instance and a device without the list library, then runs the viewer's window.
#include "viewer_strings.h"
#include "viewer_window.h"

#include "shell_posts.h"

#include "device/frame_message_loop.h"
#include "device/program_messages.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    using namespace leafread;
    ShowShellWait(true);
    if (!LoadViewerStrings()) {
        ShowShellWait(false);
        return 0;
    }
    CreateMutexW(nullptr, TRUE, kTextViewerWindowClass);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ShowShellWait(false);
        ShowViewerMessage(nullptr, MessageKind::kSecondInstance);
        return 0;
    }
    HANDLE list = CreateFileW(kListLibraryPath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (list == INVALID_HANDLE_VALUE) {
        ShowShellWait(false);
        ShowViewerMessage(nullptr, MessageKind::kNoListLibrary);
        return 0;
    }
    CloseHandle(list);
    static CTextViewerWnd viewer;
    viewer.Create(instance, ParseViewerCommandLine(commandLine));
    int exitCode = frame::RunMessageLoop();
    ShowShellWait(false);
    return exitCode;
}
