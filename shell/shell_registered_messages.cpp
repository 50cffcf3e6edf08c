// The shell's registered window messages.
#include "shell_messages.h"

// Registers the shell's message names once, on the first call, and gives every later caller the
// same constant record; the initialisers are matched by position and must follow the field order
// of the struct.
const ShellRegisteredMessages& ShellMessages() {
    static const ShellRegisteredMessages messages = {
        RegisterWindowMessageW(kFlashToMainMessage),
        RegisterWindowMessageW(kMainToFlashMessage),
        RegisterWindowMessageW(kChangeSysVolMessage),
        RegisterWindowMessageW(kRequestBatteryInfoMessage),
        RegisterWindowMessageW(kChangeGuideSoundMessage),
        RegisterWindowMessageW(kChangeBrightnessMessage),
        RegisterWindowMessageW(kChangeButtonEffectMessage),
    };
    return messages;
}
