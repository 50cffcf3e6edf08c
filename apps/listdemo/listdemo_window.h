// The list demonstration's window: class "NemarListDemo", full screen. The list panel lies at
// the right (x 445..745, as the players place it), the text view at the left (x 0..445); the
// bottom strip names what taps do. The title tells what is shown:
// "listdemo: <folder> | <current item> | <text file> @<offset>".
#pragma once

#include "device/frame_single_instance.h"

#include <windows.h>

namespace listdemo {

inline constexpr WCHAR kDemoWindowClass[] = u"NemarListDemo";

extern const frame::InstanceRule kDemoInstance;

// Loads the list library, registers the class and creates the window, shown; null on failure.
HWND CreateDemoWindow(HINSTANCE instance);

}  // namespace listdemo
