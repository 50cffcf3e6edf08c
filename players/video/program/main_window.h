// The video player's window: its class, the start-up that builds the objects (OnCreate), the
// window procedure with its message table, and the exit sequence (OnDestroy), which runs once.
#pragma once

#include <windows.h>

#include <string>

namespace cinora {

class MediaServices;

inline constexpr WCHAR kMutexName[] = u"MUTEX_NEMAR_VIDEOS";

// The window messages other programs and the chip vendor's filters send by name.
struct RegisteredMessages {
    UINT changeBrightness, changeButtonEffect, changeSystemVolume, suspendAck;
    UINT gmcUsed, demuxReadFail, demuxUpdateSeekable, demuxFirstDataFail;
};
const RegisteredMessages& Messages();

// Keeps the command line for OnCreate.
void SetCommandLine(std::u16string_view line);
// The graph and device services of the next window's player: the device's unless a test gives
// a fake graph. The services must outlive the window.
void SetMediaServices(MediaServices& services);
// Tells the shell the program ends (MAIN_CMD_APP_END), once per process.
void AnnounceEnd();

// Registers the class and creates the 800 x 480 window; FALSE when either fails.
BOOL InitInstance(HINSTANCE instance, int showMode);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace cinora
