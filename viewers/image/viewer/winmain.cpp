// pictora: the picture viewer. The viewer object is made before WinMain runs; a second start
// ends at once (the shell reaches the running one with WM_COPYDATA).
#include "viewer.h"

#include "device/frame_message_loop.h"
#include "device/imaging_factory.h"

#include <objbase.h>

pictora::CViewer g_viewer;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    g_viewer.LoadStrings();
    CreateMutexW(nullptr, TRUE, pictora::kViewerMutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return -1;
    g_viewer.SetStartPath(pictora::ParseViewerCommandLine(commandLine));
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return -1;
    if (!CreateImagingFactory() || !g_viewer.Create(instance)) {
        ReleaseImagingFactory();
        CoUninitialize();
        return -1;
    }
    int exitCode = frame::RunMessageLoop();
    ReleaseImagingFactory();
    CoUninitialize();
    return exitCode;
}
