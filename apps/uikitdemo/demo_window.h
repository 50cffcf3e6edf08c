// The demonstration program's window: class "NemarUikitDemo", full screen, painted and touched
// through the program's one toolkit; the posted control commands go to the demo screen.
#pragma once

#include <windows.h>

namespace uikitdemo {

inline constexpr WCHAR kDemoWindowClass[] = u"NemarUikitDemo";

// Registers the class and creates the window, shown; null on failure.
HWND CreateDemoWindow(HINSTANCE instance);

}  // namespace uikitdemo
