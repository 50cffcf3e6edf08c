// Delivering a message to a window on the window's own thread: calling its procedure, answering
// the sends that wait in the thread's queue, and the platform's internal messages that ask a
// window's thread to act on it (another thread or program destroying it, for one).
#pragma once

#include "message_queue.h"

#include "host/activation_rule.h"

#include <winuser.h>

namespace nemar::user {

// Internal messages travel like any sent message but never reach a window procedure. They sit
// above the 16-bit range every message of the device lives in.
enum InternalMessage : UINT {
    kInternalFirst = 0x10000,
    kInternalDestroyWindow = kInternalFirst,  // DestroyWindow from another thread or program
    kInternalShowWindow,      // ShowWindow(hwnd, wParam)
    kInternalSetWindowPos,    // SetWindowPos packed by PackWindowPos
    kInternalSetTimer,        // SetTimer(hwnd, wParam, lParam, NULL)
    kInternalKillTimer,       // KillTimer(hwnd, wParam)
    kInternalSetForeground,   // SetForegroundWindow; wParam 1 raises the owned windows too
    kInternalTakeActivation,  // activate the window if no window of the device is active
};
static_assert(kInternalTakeActivation == host::kTakeActivationMessage);

// SetWindowPos's arguments in a message's two parameters: coordinates as 16-bit values (the
// largest output is 1920x1080), flags and the window to go below in wParam.
void PackWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags, WPARAM* wParam,
                   LPARAM* lParam);
void UnpackWindowPos(WPARAM wParam, LPARAM lParam, HWND* insertAfter, int* x, int* y, int* cx,
                     int* cy, UINT* flags);

// Calls hwnd's procedure (on the caller's thread, which must be the window's). 0 when the window
// no longer exists.
LRESULT DeliverToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Answers every send waiting in the queue. The owner thread calls it whenever it looks for
// messages or waits for a send of its own.
void ProcessSentMessages(MessageQueue& queue);

// Sends to one window, of this program or another, and waits as SendMessageTimeout does: true
// with *result, or false with the last error set (ERROR_INVALID_WINDOW_HANDLE, ERROR_TIMEOUT).
bool SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                  DWORD timeoutMs, LRESULT* result);

// Waits for another thread to answer a send, answering sends to this thread meanwhile unless
// SMTO_BLOCK. False with ERROR_TIMEOUT when timeoutMs (INFINITE = no limit) passes first.
bool WaitForAnswer(SentMessage& message, UINT flags, DWORD timeoutMs, LRESULT* result);

}  // namespace nemar::user
