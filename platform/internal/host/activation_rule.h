// Which top-level window takes the activation when the active one goes away. The window system
// applies it when a program hides or destroys its active window, devicehost when a program ends
// with the active window still up; both must choose alike.
#pragma once

#include <winuser.h>

#include <cstdint>

namespace nemar::host {

// The window message, above the 16-bit range of every message of the device, that asks a
// window's thread to activate the window if no window of the device is active now. Sent without
// waiting, so the choice never holds the program that made it.
inline constexpr std::uint32_t kTakeActivationMessage = 0x10006;

// Visible, enabled, top-level, and neither a tool window nor one that refuses the activation.
inline bool CanTakeActivation(std::uint32_t style, std::uint32_t exStyle) {
    return (style & WS_VISIBLE) && !(style & (WS_DISABLED | WS_CHILD)) &&
           !(exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
}

}  // namespace nemar::host
