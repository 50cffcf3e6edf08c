// SendMessage, SendMessageTimeout and SendNotifyMessage: messages handled while the sender
// waits (or, for notifications, without waiting).
#include "message_dispatch.h"
#include "message_port.h"
#include "window_publish.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <synchapi.h>
#include <winerror.h>

namespace nemar::user {

namespace {

// A broadcast waits at most this long for each window, so one hung program cannot hold up the
// sender (or deadlock it) and the others still get the message.
constexpr DWORD kBroadcastTimeoutMs = 2000;

void SendToAll(UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeoutMs) {
    for (HWND target : DeviceTopLevelWindows()) {
        LRESULT ignored = 0;
        SendToWindow(target, message, wParam, lParam, flags, timeoutMs, &ignored);
    }
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        SendToAll(message, wParam, lParam, SMTO_ABORTIFHUNG, kBroadcastTimeoutMs);
        return 0;
    }
    LRESULT result = 0;
    if (!SendToWindow(hwnd, message, wParam, lParam, SMTO_NORMAL, INFINITE, &result))
        return 0;
    return result;
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, PDWORD_PTR result) {
    if (hwnd == HWND_BROADCAST) {
        SendToAll(message, wParam, lParam, flags, timeoutMs);
        if (result)
            *result = 0;
        return TRUE;
    }
    LRESULT answer = 0;
    if (!SendToWindow(hwnd, message, wParam, lParam, flags, timeoutMs, &answer))
        return 0;
    if (result)
        *result = static_cast<DWORD_PTR>(answer);
    return TRUE;
}

BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT || message == WM_GETTEXT || message == WM_COPYDATA) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);  // the sender would not wait for its pointer
        return FALSE;
    }
    if (hwnd == HWND_BROADCAST) {
        for (HWND target : DeviceTopLevelWindows())
            SendNotifyMessageW(target, message, wParam, lParam);
        return TRUE;
    }
    auto window = ReferenceWindow(hwnd);
    if (!window) {
        auto remote = FindRemoteWindow(hwnd);
        return remote ? NotifyRemote(*remote, message, wParam, lParam) : FALSE;
    }
    if (window->threadId == GetCurrentThreadId()) {
        DeliverToWindow(hwnd, message, wParam, lParam);
        return TRUE;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    if (!window->queue->PushSent(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}
