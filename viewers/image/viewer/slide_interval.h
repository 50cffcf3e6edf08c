// The slide interval's steps (the settings panel's list of 1 s to 1 min) and the message that
// shows the interval after Faster or Slower.
#pragma once

#include <windows.h>

namespace pictora {

inline constexpr UINT kShortestSlideMs = 1000;
inline constexpr UINT kLongestSlideMs = 60000;

// One step of the interval list, up or down, cycling at either end; an interval that is not
// in the list steps to its neighbour in that direction.
UINT StepSlideInterval(UINT intervalMs, bool up);

// The language's format (one integer: seconds) into out, cut to `chars` with its terminator.
void FormatIntervalMessage(const WCHAR* format, UINT seconds, WCHAR* out, size_t chars);

}  // namespace pictora
