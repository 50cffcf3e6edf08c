// SetTimer and KillTimer: timers live in the queue of the thread that owns the window (or of the
// calling thread for timers without a window) and come out of it as WM_TIMER.
#include "user/message_queue.h"
#include "user/window_table.h"

#include <errhandlingapi.h>
#include <winerror.h>

using namespace nemar::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    std::shared_ptr<MessageQueue> queue;
    if (hwnd) {
        auto window = ReferenceWindowOrFail(hwnd);
        if (!window)
            return 0;
        queue = window->queue;
    } else {
        queue = CurrentQueue();
    }
    if (!queue) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    UINT_PTR result = queue->SetTimer(hwnd, id, elapseMs, proc);
    // A window timer with id 0 is valid; the call still reports success.
    return hwnd && result == 0 ? 1 : result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    std::shared_ptr<MessageQueue> queue;
    if (hwnd) {
        auto window = ReferenceWindowOrFail(hwnd);
        if (!window)
            return FALSE;
        queue = window->queue;
    } else {
        queue = CurrentQueue();
    }
    if (!queue || !queue->KillTimer(hwnd, id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
