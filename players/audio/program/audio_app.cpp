// The audio player's process-wide values and its posts to the shell (see audio_app.h).
#include "audio_app.h"

#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

#include <nm_taskbar.h>

namespace tunora {

AudioProcess& Process() {
    // Built on the first call and kept until the process ends, so every caller shares the same
    // object.
    static AudioProcess process;
    return process;
}

UINT ButtonEffectMessage() {
    static const UINT message = RegisterWindowMessageW(kChangeButtonEffectMessage);
    return message;
}

UINT GuideSoundMessage() {
    static const UINT message = RegisterWindowMessageW(kChangeGuideSoundMessage);
    return message;
}

const WCHAR* LanguageString(int id) {
    const WCHAR* text = Process().strings.GetString(id);
    return text ? text : u"";
}

void ReadButtonSound(AudioAppState* state) {
    DWORD sound = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Sound", u"Button Sound", &sound, 0);
    // The window procedure passes null before WM_CREATE has made the state and after ExitPlayer
    // has freed it; the status strip is still told.
    if (state)
        state->buttonSound = sound;
    if (sound != 0)
        TaskBarSetButtonSound(true);
    else
        TaskBarSetButtonSound();
}

void EndDuringCreate(UINT exitCode) {
    // Both posts must come before ExitProcess, which does not return. LoadLanguage relies on that
    // and has no error path after its call.
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramAudio);
    PostToShell(WM_SHOW_WAIT_WINDOW, 0, 0);
    ExitProcess(exitCode);
}

}  // namespace tunora
