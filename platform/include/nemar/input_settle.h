// Whether a window's thread has handled everything queued for it (folder: platform/user).
//
// A tap reaches a program through its message queue, and some programs forget touches queued
// while they handle one (the menu drops them after every lift, so a quick second tap does not
// start a program twice). Whoever drives the device from outside, a test or a soak, must then
// give its next tap only once the last one has been handled, as a user does who waits for the
// screen. This is that signal, in the manner of WaitForInputIdle but for one window's queue:
// post kInputSettleMessageName's message to the window with an id in lParam; when the window's
// thread takes it from its queue, every message posted before it, input included, has been
// dispatched, and DispatchMessage sets the named event InputSettleEventName(id). No window
// procedure sees the message.
#pragma once

#include <windef.h>

#include <string>

namespace nemar {

inline constexpr WCHAR kInputSettleMessageName[] = u"NEMAR_INPUT_SETTLE";

inline std::u16string InputSettleEventName(LPARAM id) {
    std::u16string name = u"NEMAR_INPUT_SETTLE_";
    for (char c : std::to_string(static_cast<unsigned long long>(id)))
        name += static_cast<char16_t>(c);
    return name;
}

}  // namespace nemar
