// Calling window procedures, answering sends, and the internal messages behind them.
#include "message_dispatch.h"

#include "input_state.h"
#include "message_port.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <winerror.h>

#include <synchapi.h>

namespace nemar::user {
namespace {

// The send this thread is answering now (InSendMessage, ReplyMessage).
thread_local SentMessage* t_currentSend = nullptr;
// Belongs to t_currentSend: true once ReplyMessage has answered that send, so the procedure's own
// return value is no longer used.
thread_local bool t_replied = false;

// Runs on the thread that takes the message and calls the ordinary window function there; its
// return value becomes the answer to the waiting sender.
LRESULT HandleInternalMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kInternalDestroyWindow:
            return DestroyWindow(hwnd);
        case kInternalShowWindow:
            return ShowWindow(hwnd, static_cast<int>(wParam));
        case kInternalSetWindowPos: {
            HWND after;
            int x, y, cx, cy;
            UINT flags;
            UnpackWindowPos(wParam, lParam, &after, &x, &y, &cx, &cy, &flags);
            return SetWindowPos(hwnd, after, x, y, cx, cy, flags);
        }
        case kInternalSetTimer:
            return static_cast<LRESULT>(SetTimer(hwnd, wParam, static_cast<UINT>(lParam), nullptr));
        case kInternalKillTimer:
            return KillTimer(hwnd, wParam);
        case kInternalSetForeground: {
            // The request to raise the owned windows travels in bit 0 of the handle: 0x10024 with
            // wParam 1 becomes 0x10025. This relies on that bit being clear in real handles.
            auto raw = reinterpret_cast<std::uintptr_t>(hwnd) | (wParam ? 1u : 0u);
            return SetForegroundWindow(reinterpret_cast<HWND>(raw));
        }
        case kInternalTakeActivation:
            // Checked at delivery, not when the request was sent: a window of this thread may have
            // become active or the target been hidden in between, and then the offer is declined.
            if (GetActiveWindow() || !IsWindowVisible(hwnd))
                return FALSE;
            ActivateTopLevel(hwnd, WA_ACTIVE);
            return TRUE;
        default:
            return 0;
    }
}

}  // namespace

LRESULT DeliverToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Must come before the procedure lookup, or a window procedure would see a message number no
    // program knows.
    if (message >= kInternalFirst)
        return HandleInternalMessage(hwnd, message, wParam, lParam);
    WNDPROC proc = nullptr;
    {
        // The lock covers only the lookup. The procedure runs unlocked because it may take long or
        // call back into the window functions.
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window)
            return 0;
        proc = window->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Can be re-entered: a procedure that sends to another thread waits in WaitForAnswer, which calls
// this again. The outer send is therefore kept in locals and restored, so after a nested send B,
// InSendMessage and ReplyMessage refer to A again.
void ProcessSentMessages(MessageQueue& queue) {
    while (auto message = queue.TakeSent()) {
        SentMessage* outer = t_currentSend;
        bool outerReplied = t_replied;
        t_currentSend = message.get();
        t_replied = false;
        LRESULT result = DeliverToWindow(message->hwnd, message->message, message->wParam,
                                         message->lParam);
        if (!t_replied)
            MessageQueue::Complete(*message, result);
        t_currentSend = outer;
        t_replied = outerReplied;
    }
}

// Each turn looks for the answer first, so one that has arrived wins even when the time limit has
// just passed.
bool WaitForAnswer(SentMessage& message, UINT flags, DWORD timeoutMs, LRESULT* result) {
    auto self = CurrentQueue();
    const std::uint64_t start = MonotonicMs();
    while (true) {
        if (message.state.load(std::memory_order_acquire) == SentMessage::Done) {
            *result = message.result;
            return true;
        }
        if (self && !(flags & SMTO_BLOCK)) {
            ProcessSentMessages(*self);
            // Answering other sends can take a while; going back to the top picks up an answer
            // that came meanwhile before the time-out is tested.
            if (message.state.load(std::memory_order_acquire) == SentMessage::Done)
                continue;
        }
        int waitMs = -1;
        if (timeoutMs != INFINITE) {
            // Measured from the start of the wait, so wake-ups for other messages don't extend it:
            // with a limit of 500 and 120 ms gone, the next wait is at most 380.
            std::uint64_t elapsed = MonotonicMs() - start;
            if (elapsed >= timeoutMs) {
                // Withdrawn before the target took it: it is never delivered. Taken but not yet
                // answered: the target finishes it, and the answer is dropped.
                MessageQueue::Withdraw(message);
                SetLastError(ERROR_TIMEOUT);
                return false;
            }
            waitMs = static_cast<int>(timeoutMs - elapsed);
        }
        if (self)
            self->Wait(waitMs);
    }
}

void PackWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags, WPARAM* wParam,
                   LPARAM* lParam) {
    // Narrowing to 16 bits first drops the sign extension: -5 becomes 0xFFFB, where a plain 64-bit
    // -5 would overwrite the fields above it.
    auto word = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    *wParam = (static_cast<WPARAM>(reinterpret_cast<std::uintptr_t>(insertAfter) & 0xFFFFFFFFu)
               << 32) |
              (flags & 0xFFFFFFFFu);
    *lParam = static_cast<LPARAM>(word(x) | word(y) << 16 | word(cx) << 32 | word(cy) << 48);
}

void UnpackWindowPos(WPARAM wParam, LPARAM lParam, HWND* insertAfter, int* x, int* y, int* cx,
                     int* cy, UINT* flags) {
    auto value = static_cast<std::uint64_t>(lParam);
    // Going through int16_t restores the sign, 0xFFFB to -5; values outside -32768 to 32767 don't
    // survive the trip.
    auto field = [&](int shift) { return static_cast<int>(static_cast<std::int16_t>(value >> shift)); };
    std::uint32_t after = static_cast<std::uint32_t>(wParam >> 32);
    // HWND_TOPMOST and HWND_NOTOPMOST are -1 and -2: they travel as 32-bit values.
    *insertAfter = after >= 0xFFFFFFFEu
                       ? reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(after)))
                       : HandleFromNumber(after);
    *x = field(0);
    *y = field(16);
    *cx = field(32);
    *cy = field(48);
    *flags = static_cast<UINT>(wParam & 0xFFFFFFFFu);
}

bool SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                  DWORD timeoutMs, LRESULT* result) {
    auto window = ReferenceWindow(hwnd);
    if (!window) {
        // Another program's window: through its message port.
        auto remote = FindRemoteWindow(hwnd);
        // FindRemoteWindow has already set the last error.
        if (!remote)
            return false;
        return SendToRemote(*remote, message, wParam, lParam, flags, timeoutMs, result);
    }
    // A direct call, since a thread queuing to itself under SMTO_BLOCK would never answer. Flags
    // and time limit play no part here.
    if (window->threadId == GetCurrentThreadId()) {
        *result = DeliverToWindow(hwnd, message, wParam, lParam);
        return true;
    }
    // Shared because after a time-out this call returns while the target may still be working on
    // the message.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->replyTo = CurrentQueue();
    if (!window->queue->PushSent(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);  // its thread has ended
        return false;
    }
    return WaitForAnswer(*sent, flags, timeoutMs, result);
}

}  // namespace nemar::user

// Stays false for a send within one thread, which SendToWindow delivers without touching
// t_currentSend.
BOOL InSendMessage() {
    return nemar::user::t_currentSend != nullptr;
}

// Releases the sender while the procedure is still running. Only the first call for a send counts;
// later ones, or a call outside a send, return FALSE.
BOOL ReplyMessage(LRESULT result) {
    using namespace nemar::user;
    if (!t_currentSend || t_replied)
        return FALSE;
    t_replied = true;
    MessageQueue::Complete(*t_currentSend, result);
    return TRUE;
}
