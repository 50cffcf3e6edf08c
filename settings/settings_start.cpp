// setdesk's start (see settings_start.h).
#include "settings_start.h"

#include "settings_main.h"
#include "settings_record.h"

#include "device/device_drivers.h"
#include "device/frame_message_loop.h"
#include "device/frame_single_instance.h"
#include "device/language_strings.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"

namespace setdesk {

namespace {

// Takes the program from its start to the message loop, or ends early with exit code 0. A second
// copy only posts a message to the running window. The model id is stored before LoadSettings,
// which depends on it, and validation comes before the language library, which is then asked for a
// repaired language. A hidden start ends once the registry is filled, before a library or window
// is needed.
void ActivateRunningCopy(HWND running, const WCHAR*) {
    PostMessageW(running, WM_ACTIVATE_INSTANCE, 0, 0);
}

constexpr frame::InstanceRule kInstanceRule = {u"MUTEX_SETDESK", kSettingsWindowClass, nullptr,
                                               ActivateRunningCopy};

// The language library stays loaded for the whole process: texts the window shows point into
// it.
StringDll& Strings() {
    static StringDll strings;
    return strings;
}

}  // namespace

bool ParseHideSwitch(const WCHAR* commandLine) {
    return commandLine && _wcsicmp(commandLine, u"/HIDE") == 0;
}

int RunSettings(HINSTANCE instance, const WCHAR* commandLine) {
    frame::SingleInstance instanceGuard(kInstanceRule, commandLine);
    if (!instanceGuard.First())
        return 0;
    SettingsRecord& record = Settings();
    record.modelId = GetModelID();
    const bool hidden = commandLine && *commandLine && ParseHideSwitch(commandLine);
    LoadSettings(record);
    ValidateSettings(record);
    if (hidden) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"Mode", 1);
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"Sub Mode", 0);
        return 0;
    }
    // The casts to WORD lose nothing: validation leaves a language of at most 25 and sublanguage
    // 0.
    if (!Strings().Load(static_cast<WORD>(record.language), static_cast<WORD>(record.sublanguage))) {
        MessageBoxW(GetDesktopWindow(), u"String Dll does not exist!!", nullptr, MB_OK);
        return 0;
    }
    if (!CreateSettingsWindow(instance, record, Strings()))
        return 0;
    return frame::RunMessageLoop();
}

}  // namespace setdesk
