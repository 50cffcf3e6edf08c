// The message loop (see frame_message_loop.h).
#include "frame_message_loop.h"

namespace frame {

namespace {

bool HandledBeforeDispatch(const LoopHooks& hooks, MSG& msg) {
    // The callback comes first; what it handles never reaches the dialog.
    if (hooks.preTranslate && hooks.preTranslate(msg))
        return true;
    return hooks.dialog && IsDialogMessageW(hooks.dialog, &msg);
}

}  // namespace

int RunMessageLoop(const LoopHooks& hooks) {
    MSG msg{};
    // GetMessageW gives 0 for WM_QUIT and -1 on failure, so comparing with 0 ends the loop on
    // both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (HandledBeforeDispatch(hooks, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace frame
