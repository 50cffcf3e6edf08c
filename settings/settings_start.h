// setdesk's start: the single-instance guard, the hidden start the shell makes at boot (fill
// in every setting, open page 1 next time, no window), the language library and the window.
#pragma once

#include <windows.h>

namespace setdesk {

// True when the whole command line is "/HIDE", in any case.
bool ParseHideSwitch(const WCHAR* commandLine);

// WinMain's work; the exit code.
int RunSettings(HINSTANCE instance, const WCHAR* commandLine);

}  // namespace setdesk
