// SetTimer and KillTimer: timers live in the queue of the thread that owns the window (or of the
// calling thread for timers without a window) and come out of it as WM_TIMER.
#include "message_dispatch.h"
#include "message_queue.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <synchapi.h>
#include <winerror.h>

using namespace nemar::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    std::shared_ptr<MessageQueue> queue;
    if (hwnd) {
        auto window = ReferenceWindow(hwnd);
        if (!window) {
            // Another program's window: its own thread sets the timer (without a proc, which
            // would be an address in this program).
            LRESULT result = 0;
            if (proc || !SendToWindow(hwnd, kInternalSetTimer, id, elapseMs, SMTO_NORMAL,
                                      INFINITE, &result)) {
                if (proc)
                    SetLastError(ERROR_ACCESS_DENIED);
                return 0;
            }
            return static_cast<UINT_PTR>(result);
        }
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
        auto window = ReferenceWindow(hwnd);
        if (!window) {
            LRESULT result = 0;
            if (!SendToWindow(hwnd, kInternalKillTimer, id, 0, SMTO_NORMAL, INFINITE, &result))
                return FALSE;
            return static_cast<BOOL>(result);
        }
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
