// The launcher's one window and its process: hidden (0 x 0) while the decision road runs, shown
// at (200, 150) only for the reinstall message. While the message loop runs, timer 1 watches
// for a USB host, timer 2 for the factory test program on a card put in later and timer 3 for
// the held power key; the OK button, the corner sequence and the updater's WM_FIRMWARE_UPGRADE
// end it. Its window class is kLauncherWindowClass.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

namespace bootkick {

inline constexpr WCHAR kLauncherName[] = u"NEMAR_K1_STARTLAUNCH";

// The whole launcher; its exit code.
int LauncherWinMain(HINSTANCE instance);

}  // namespace bootkick
