// Keeping devicehost's view of this process's windows current: what a window is called, where
// a top-level window is and how it stacks, and when a window goes. No-ops for windows devicehost
// does not know (a process without a devicehost).
#pragma once

#include <winuser.h>

#include <cstdint>
#include <vector>

namespace nemar::user {

// Tells devicehost a top-level window's style, rectangle and owner; insertAfter is
// host::kStackUnchanged, kStackTop, kStackBottom or a window number.
void PublishWindowState(HWND hwnd, std::uint32_t insertAfter);
void PublishWindowText(HWND hwnd);
void PublishWindowGone(HWND hwnd);

// The top-level windows of the device (of the process without a devicehost), topmost first.
std::vector<HWND> DeviceTopLevelWindows();

}  // namespace nemar::user
