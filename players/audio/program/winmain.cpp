// tunora's entry point (AudioWinMain): one copy at a time, the shell told at once, the
// streaming priorities and the effect filter's registration written, then the window and its
// message loop.
#include "audio_app.h"
#include "audio_window.h"

#include "player/start_up.h"

#include "device/device_drivers.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/settings_registry.h"
#include "device/shell_link.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    using namespace tunora;
    if (!CheckSingleInstance(kAudioMutexName))
        return 0;
    PostToShell(WM_SHOW_WAIT_WINDOW, 1, 0);
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramAudio);
    LoadDirectShowPriorities();
    RegisterAudioEffectFilter();
    Process().productId = RegGetDwordValue(
        HKEY_LOCAL_MACHINE, u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", u"idProduct", 0);
    audioplayer::NM_SetBKLPowerMode(0, 0);
    Process().commandLine = commandLine ? commandLine : u"";
    if (!InitInstance(instance, showCommand))
        return 0;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    audioplayer::NM_SetBKLPowerMode(0, 0);
    return static_cast<int>(message.wParam);
}
