// The demonstration program's window: class "NemarUikitDemo", full screen, painted and touched
// through the program's one toolkit; the posted control commands go to the demo screen.
#pragma once

#include "device/frame_single_instance.h"

#include <windows.h>

namespace uikitdemo {

inline constexpr WCHAR kDemoWindowClass[] = u"NemarUikitDemo";

// The running demo's window is the sign that it runs; a second start brings it to the front.
extern const frame::InstanceRule kDemoInstance;

// Registers the class and creates the window, shown; null on failure.
HWND CreateDemoWindow(HINSTANCE instance);

}  // namespace uikitdemo
