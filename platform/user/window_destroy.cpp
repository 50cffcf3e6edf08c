// DestroyWindow, and the silent removal of a thread's windows when the thread ends.
#include "input_state.h"
#include "message_dispatch.h"
#include "window_class.h"
#include "window_geometry.h"
#include "window_publish.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <winerror.h>

#include <synchapi.h>

namespace nemar::user {
namespace {

std::vector<HWND> ChildrenOf(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    return window ? window->children : std::vector<HWND>{};
}

std::vector<HWND> OwnedBy(HWND owner) {
    std::lock_guard lock(WindowLock());
    std::vector<HWND> owned;
    for (HWND top : TopLevelOrderLocked()) {
        auto window = FindWindowLocked(top);
        if (window && window->owner == owner)
            owned.push_back(top);
    }
    return owned;
}

// WM_DESTROY goes to the window before its children, so it can still use them.
void SendDestroy(HWND hwnd) {
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd))
        SendDestroy(child);
}

// Unlinks one window; the caller has dealt with its children.
void Unlink(HWND hwnd) {
    std::shared_ptr<Window> window;
    {
        std::lock_guard lock(WindowLock());
        window = FindWindowLocked(hwnd);
        if (!window)
            return;
        RemoveWindowLocked(window);
    }
    window->queue->KillWindowTimers(hwnd);
    window->cls->windowCount.fetch_sub(1);
    if (window->published)
        PublishWindowGone(hwnd);
}

// WM_NCDESTROY goes to the children first and to the window last; each leaves the table as it
// has had it.
void FreeTree(HWND hwnd) {
    for (HWND child : ChildrenOf(hwnd))
        FreeTree(child);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    Unlink(hwnd);
}

}  // namespace

void OnThreadQueueEnded(DWORD threadId) {
    // No messages: the thread is gone, and at process exit the program's objects behind its
    // window procedures may be too. The windows just disappear, children first.
    std::vector<HWND> windows = WindowsOfThread(threadId);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        ForgetWindowInput(*it);
        Unlink(*it);
    }
}

}  // namespace nemar::user

using namespace nemar::user;

BOOL DestroyWindow(HWND hwnd) {
    auto window = ReferenceWindow(hwnd);
    if (!window || window->threadId != GetCurrentThreadId()) {
        // Another thread's window is destroyed by its own thread, which gets the messages.
        LRESULT result = 0;
        if (!SendToWindow(hwnd, kInternalDestroyWindow, 0, 0, SMTO_NORMAL, INFINITE, &result))
            return FALSE;
        return static_cast<BOOL>(result);
    }
    bool visible;
    {
        std::lock_guard lock(WindowLock());
        if (window->life == WindowLife::Destroying)
            return TRUE;  // DestroyWindow again from inside its own destruction
        window->life = WindowLife::Destroying;
        visible = window->Visible();
    }
    if (visible)
        ApplyWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (GetActiveWindow() == hwnd)
        PassActivation(hwnd);
    for (HWND owned : OwnedBy(hwnd))
        DestroyWindow(owned);
    SendDestroy(hwnd);
    ForgetWindowInput(hwnd);
    FreeTree(hwnd);
    return TRUE;
}
