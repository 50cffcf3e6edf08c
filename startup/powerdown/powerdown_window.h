// The power-off pop-up's window and process: a single instance (the mutex "powerdown_BY_TVK"),
// a topmost tool window that closes as soon as it loses activation, three buttons whose
// release carries out the choice.
// Its window class and title are kPowerOffScreenWindowClass and kPowerOffScreenWindowName.
#pragma once

#include "device/frame_single_instance.h"
#include "device/program_messages.h"

#include <windows.h>

namespace powerdown {

inline constexpr WCHAR kPopupMutex[] = u"powerdown_BY_TVK";

// A second start finds the pop-up by its class and title and, unless it is in front already,
// posts it WM_ACTIVATE_INSTANCE.
extern const frame::InstanceRule kPopupInstance;

// Creates the pop-up, shows it with showCommand and gives it the focus; false without a window.
bool OpenPopup(HINSTANCE instance, int showCommand);

}  // namespace powerdown
