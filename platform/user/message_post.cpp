// PostMessage, PostThreadMessage, PostQuitMessage: messages that wait in a queue until the
// owner takes them.
#include "input_state.h"
#include "message_port.h"
#include "message_queue.h"
#include "window_publish.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <sysinfoapi.h>
#include <winerror.h>

namespace nemar::user {
namespace {

// Messages whose lParam points into the sender's memory can only be sent, as on the device.
bool CarriesPointer(UINT message, LPARAM lParam) {
    return message == WM_SETTEXT || message == WM_GETTEXT || message == WM_COPYDATA ||
           (message == WM_DEVICECHANGE && lParam != 0);
}

BOOL PostToQueue(MessageQueue& queue, const MSG& msg) {
    DWORD error = queue.Post(msg);
    if (error) {
        SetLastError(error == ERROR_INVALID_THREAD_ID ? ERROR_INVALID_WINDOW_HANDLE : error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

}  // namespace nemar::user

using namespace nemar::user;

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CarriesPointer(message, lParam)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    if (!hwnd)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    MSG msg{hwnd, message, wParam, lParam, GetTickCount(), CursorPosition()};
    if (hwnd == HWND_BROADCAST) {
        // Every top-level window, hidden and 0x0 ones too; one full queue does not stop the rest.
        for (HWND target : DeviceTopLevelWindows()) {
            msg.hwnd = target;
            if (auto window = ReferenceWindow(target))
                window->queue->Post(msg);
            else if (auto remote = FindRemoteWindow(target))
                PostToRemote(*remote, msg);
        }
        return TRUE;
    }
    if (auto window = ReferenceWindow(hwnd))
        return PostToQueue(*window->queue, msg);
    auto remote = FindRemoteWindow(hwnd);
    if (!remote)
        return FALSE;
    return PostToRemote(*remote, msg);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CarriesPointer(message, lParam)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    auto queue = threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    MSG msg{nullptr, message, wParam, lParam, GetTickCount(), CursorPosition()};
    DWORD error = queue->Post(msg);
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    if (auto queue = CurrentQueue())
        queue->PostQuit(exitCode);
}
