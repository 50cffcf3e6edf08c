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

// The launcher up to its message loop: the window, the host timer and the decision road. True
// when the message loop is to run (the reinstall message shows, or the updater will answer);
// false when the road has handed the device to another program, or without a window.
bool OpenLauncher(HINSTANCE instance);
// After the message loop: gives the message picture back and traces the exit.
void CloseLauncher();

}  // namespace bootkick
