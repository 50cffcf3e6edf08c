// The shell's registered window messages.
#include "shell_messages.h"

const ShellRegisteredMessages& ShellMessages() {
    static const ShellRegisteredMessages messages = {
        RegisterWindowMessageW(u"FLASH_TO_MAIN"),
        RegisterWindowMessageW(u"MAIN_TO_FLASH"),
        RegisterWindowMessageW(u"WM_CHANGE_SYSVOL"),
        RegisterWindowMessageW(u"WM_REQUEST_BATTERY_INFO"),
        RegisterWindowMessageW(u"WM_CHANGE_GUIDESND"),
        RegisterWindowMessageW(u"WM_CHANGE_BRIGHTNESS"),
        RegisterWindowMessageW(u"WM_CHANGE_BTNEFFECT"),
    };
    return messages;
}
