// The launcher's one window and its process: hidden (0 x 0) while the decision road runs, shown
// at (200, 150) only for the reinstall message. While the message loop runs, timer 1 watches
// for a USB host, timer 2 for the factory test program on a card put in later and timer 3 for
// the held power key; the OK button, the corner sequence and WM_RESUME_LAUNCH end it.
#pragma once

#include <windows.h>

namespace bootkick {

inline constexpr WCHAR kLauncherClass[] = u"B6237FB9-CC29-4807-AE13-5583BF888725";
inline constexpr WCHAR kLauncherName[] = u"NEMAR_K1_STARTLAUNCH";

// Posted by the updater: wParam 1 ends the launcher, any other value resumes the recovery.
inline constexpr UINT WM_RESUME_LAUNCH = 1034;

// The whole launcher; its exit code.
int LauncherWinMain(HINSTANCE instance);

}  // namespace bootkick
