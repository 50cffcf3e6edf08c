// The USB screen's window and process: full screen and topmost while a host uses the device's
// storage. Timer 2 (100 ms) moves the busy line, watches the backlight key and tests the host;
// when the host has gone the detach step shows the end picture, and ten seconds later (timer 4)
// the end sequence puts the power settings back and powers the device off. Timer 3 retries
// hiding the task bar until it exists.
// Its window class is kUsbScreenWindowClass.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

namespace tethermode {

inline constexpr WCHAR kTetherName[] = u"tethermode";

// A WM_USB_NOTIFY code only this screen takes: show the end picture.
inline constexpr WPARAM kShowEndPicture = 6094;

// The screen up to its message loop: the saved power settings, the artwork, the window, the dim
// backlight and the tick timer. False when the window could not be made (the settings are put
// back then, since nothing else would).
bool OpenTetherScreen(HINSTANCE instance, const WCHAR* commandLine);
// After the message loop: gives the desktop its place back and traces the exit.
void CloseTetherScreen();

}  // namespace tethermode
