// The power-off pop-up's window and process: a single instance (the mutex "powerdown_BY_TVK"),
// a topmost tool window that closes as soon as it loses activation, three buttons whose
// release carries out the choice.
// Its window class and title are kPowerOffScreenWindowClass and kPowerOffScreenWindowName.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

namespace powerdown {

inline constexpr WCHAR kPopupMutex[] = u"powerdown_BY_TVK";

// The whole program; its exit code.
int PowerdownWinMain(HINSTANCE instance, int showCommand);

}  // namespace powerdown
