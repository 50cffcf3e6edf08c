// A program's message loop, the second part of its frame: it runs the thread's messages until
// WM_QUIT, and lets the program see each message before it is translated and dispatched: a
// modeless dialog's keys through IsDialogMessageW, anything else through a callback (the place
// for accelerators or a control that takes keys before its window).
#pragma once

#include <windows.h>

#include <functional>

namespace frame {

struct LoopHooks {
    // Sees each message first; true when it has handled it, so that it goes no further.
    std::function<bool(MSG& msg)> preTranslate;
    // A modeless dialog whose Enter, Escape and Tab IsDialogMessageW answers instead of its
    // window procedure; null for none.
    HWND dialog = nullptr;
};

// Runs the thread's messages until WM_QUIT (or until GetMessageW fails); the wParam of the
// last message, which for WM_QUIT is the program's exit code.
int RunMessageLoop(const LoopHooks& hooks = {});

}  // namespace frame
