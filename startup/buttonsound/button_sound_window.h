// The button-sound program's window: hidden, named "NEMAR_BTNSND" so that any program finds it
// by name and posts it WM_BUTTON_SOUND_PLAY for each click; WM_DESTROY (which the shell posts
// when it quits) ends the program.
#pragma once

#include <windows.h>

namespace buttonsound {

// Registers the class and creates the window; false when it cannot.
bool OpenButtonSoundWindow(HINSTANCE instance);

}  // namespace buttonsound
