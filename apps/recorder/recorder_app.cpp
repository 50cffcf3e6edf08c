// Start-up: the debug banner, the busy pop-up, the strings, the media layer's thread-priority
// key (deleted, as the shell does), the single-instance mutex, COM, then the window and the
// loop. A second instance shows its box and ends; the running recorder is left as it is.
#include "recorder_app.h"

#include "command_line.h"
#include "recorder_strings.h"
#include "recorder_window.h"

#include "device/frame_message_loop.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "uikit/program_settings.h"

#include <objbase.h>

namespace voxcap {

int RunRecorder(HINSTANCE instance, const WCHAR* commandLine) {
    NKDbgPrintfW(u"[VOXCAP] Start application.\n\tversion : %s (%s)\n\tproduct : %s\n", u"1.2",
                 u"release", u"K2, K4");
    PostWaitWindow(1, 0);
    LoadRecorderStrings();
    SetDirectShowThreadPriority(FALSE);

    HANDLE mutex = CreateMutexW(nullptr, TRUE, kRecorderMutex);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        PostWaitWindow(0, 0);
        ShowRecorderBox(kSecondInstanceString, kTimedBoxType, kTimedBoxMs);
        CloseHandle(mutex);
        return 0;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        PostWaitWindow(0, 0);
        return 0;
    }
    LOGFONTW font{};
    LoadDefaultFont(&font);
    int result = 0;
    if (SetUpRecorderWindow({instance, HasAutoRecord(commandLine), &font}))
        result = frame::RunMessageLoop();
    CoUninitialize();
    PostWaitWindow(0, 0);
    NKDbgPrintfW(u"[VOXCAP] Exit application.\n");
    if (mutex)
        CloseHandle(mutex);
    return result;
}

}  // namespace voxcap
