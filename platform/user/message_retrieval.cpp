// GetMessage, PeekMessage, WaitMessage, DispatchMessage and the queue queries: the owner side of
// a thread's message queue.
#include "input_state.h"
#include "message_dispatch.h"
#include "message_queue.h"
#include "paint_state.h"
#include "window_table.h"

#include "user/window_surface.h"

#include <errhandlingapi.h>
#include <handleapi.h>
#include <nemar/input_settle.h>
#include <nemar/thread_api.h>
#include <synchapi.h>
#include <sysinfoapi.h>
#include <winerror.h>

namespace nemar::user {
namespace {

thread_local DWORD t_lastMessageTime = 0;
thread_local POINT t_lastMessagePos{};

// Answers the settle message (nemar/input_settle.h): the event named by its id is set.
bool AnswerInputSettle(const MSG& msg) {
    static const UINT settle = RegisterWindowMessageW(nemar::kInputSettleMessageName);
    if (settle == 0 || msg.message != settle)
        return false;
    std::u16string name = nemar::InputSettleEventName(msg.lParam);
    if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str())) {
        SetEvent(event);
        CloseHandle(event);
    }
    return true;
}

// Builds the filter of a GetMessage/PeekMessage call; false when hwnd is not one of this thread's
// windows.
bool BuildFilter(HWND hwnd, UINT first, UINT last, MessageFilter* filter) {
    filter->first = first;
    filter->last = last;
    if (!hwnd)
        return true;
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        filter->anyWindow = false;
        filter->threadOnly = true;
        return true;
    }
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window || window->threadId != GetCurrentThreadId())
        return false;
    filter->anyWindow = false;
    filter->windows = DescendantsLocked(hwnd);
    filter->windows.push_back(hwnd);
    return true;
}

// One look at the queue in the device's order: sends (answered here), posted and input
// messages, WM_QUIT, WM_PAINT, WM_TIMER.
bool TakeOne(MessageQueue& queue, const MessageFilter& filter, bool remove, MSG* out) {
    ProcessSentMessages(queue);
    if (queue.TakePosted(filter, remove, out)) {
        if (remove)
            NoteRetrievedMessage(*out);
        return true;
    }
    int exitCode = 0;
    if (queue.TakeQuit(remove, &exitCode)) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, GetTickCount(),
                   CursorPosition()};
        return true;
    }
    if (filter.AcceptsMessage(WM_PAINT)) {
        if (HWND hwnd = FindWindowNeedingPaint(queue.ThreadId(), filter)) {
            *out = MSG{hwnd, WM_PAINT, 0, 0, GetTickCount(), CursorPosition()};
            return true;
        }
    }
    if (queue.TakeTimer(filter, remove, MonotonicMs(), out)) {
        out->time = GetTickCount();
        out->pt = CursorPosition();
        return true;
    }
    return false;
}

int TimerWait(const MessageQueue& queue) {
    auto delay = queue.NextTimerDelay(MonotonicMs());
    if (!delay)
        return -1;
    return static_cast<int>(std::min<std::uint64_t>(*delay, 0x7FFFFFFF));
}

void Remember(const MSG& msg) {
    t_lastMessageTime = msg.time;
    t_lastMessagePos = msg.pt;
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MessageFilter filter;
    auto queue = CurrentQueue();
    if (!msg || !queue) {
        SetLastError(msg ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!BuildFilter(hwnd, filterMin, filterMax, &filter)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    while (true) {
        // What this thread drew since it last looked reaches the panel before it sleeps.
        FlushSurfaceDamage();
        if (TakeOne(*queue, filter, true, msg)) {
            Remember(*msg);
            return msg->message != WM_QUIT;
        }
        queue->Wait(TimerWait(*queue));
    }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MessageFilter filter;
    auto queue = CurrentQueue();
    if (!msg || !queue) {
        SetLastError(msg ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!BuildFilter(hwnd, filterMin, filterMax, &filter)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    FlushSurfaceDamage();
    // Sources of other programs' messages are drained without sleeping.
    queue->Wait(0);
    if (!TakeOne(*queue, filter, (removeFlags & PM_REMOVE) != 0, msg))
        return FALSE;
    if (removeFlags & PM_REMOVE)
        Remember(*msg);
    return TRUE;
}

BOOL WaitMessage() {
    auto queue = CurrentQueue();
    if (!queue)
        return FALSE;
    MessageFilter all;
    MSG msg;
    while (true) {
        FlushSurfaceDamage();
        if (TakeOne(*queue, all, false, &msg))
            return TRUE;
        queue->Wait(TimerWait(*queue));
    }
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd) {
        if (msg && msg->message == WM_TIMER && msg->lParam) {
            auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
            proc(nullptr, WM_TIMER, msg->wParam, GetTickCount());
        }
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (msg->message >= 0xC000 && AnswerInputSettle(*msg))
        return 0;
    auto window = ReferenceWindowOrFail(msg->hwnd);
    if (!window)
        return 0;
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return 0;
    }
    return DeliverToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetQueueStatus(UINT flags) {
    auto queue = CurrentQueue();
    if (!queue)
        return 0;
    DWORD status = queue->Status();
    if (FindWindowNeedingPaint(queue->ThreadId(), MessageFilter{}))
        status |= QS_PAINT;
    status &= flags;
    // The high word tells what waits now; the low word what arrived since the last call. Both
    // are the same here: programs only test whether anything waits.
    return (status << 16) | status;
}

LONG GetMessageTime() {
    return static_cast<LONG>(t_lastMessageTime);
}

DWORD GetMessagePos() {
    return static_cast<DWORD>(MAKELONG(t_lastMessagePos.x, t_lastMessagePos.y));
}
