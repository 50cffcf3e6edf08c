// Activation, foreground, focus and capture: which window is active, which takes the keys and
// which takes the pointer while a button is held.
#include "host_windows.h"
#include "input_state.h"
#include "message_dispatch.h"
#include "window_publish.h"
#include "window_table.h"

#include "host/protocol.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <winerror.h>

#include <mutex>

namespace nemar::user {
namespace {

using Kind = nemar::host::InputWindowKind;

// Without a devicehost the input windows are the process's own.
struct LocalInputWindows {
    std::mutex lock;
    HWND windows[3] = {};
};

LocalInputWindows& Local() {
    static LocalInputWindows* state = new LocalInputWindows;
    return *state;
}

// The active, focus and capture windows are device-wide: devicehost keeps them.
HWND Exchange(Kind kind, HWND value) {
    if (UseHost())
        return HostInputWindow(kind, host::kInputWindowSet, value);
    LocalInputWindows& local = Local();
    std::lock_guard lock(local.lock);
    HWND old = local.windows[static_cast<int>(kind)];
    local.windows[static_cast<int>(kind)] = value;
    return old;
}

// Exchange only while the window is still `expected`: another program (or thread) may have
// taken it since this one looked.
void Replace(Kind kind, HWND expected, HWND value) {
    if (UseHost()) {
        HostInputWindow(kind, host::kInputWindowReplace, value, expected);
        return;
    }
    LocalInputWindows& local = Local();
    std::lock_guard lock(local.lock);
    if (local.windows[static_cast<int>(kind)] == expected)
        local.windows[static_cast<int>(kind)] = value;
}

HWND Read(Kind kind) {
    if (UseHost())
        return HostInputWindow(kind, host::kInputWindowRead, nullptr);
    LocalInputWindows& local = Local();
    std::lock_guard lock(local.lock);
    return local.windows[static_cast<int>(kind)];
}

bool IsSameOrDescendant(HWND ancestor, HWND hwnd) {
    if (!ancestor || !hwnd)
        return false;
    std::lock_guard lock(WindowLock());
    return ancestor == hwnd || IsDescendantLocked(ancestor, hwnd);
}

WPARAM ActivateParam(WORD how, HWND hwnd) {
    bool minimized = false;
    if (auto window = ReferenceWindow(hwnd)) {
        std::lock_guard lock(WindowLock());
        minimized = window->minimized;
    }
    return MAKEWPARAM(how, minimized ? 1 : 0);
}

// Tells the window that lost the activation or the focus. A window of another program (or
// thread) hears it without this thread waiting: that program may itself be waiting on this
// one, or busy without a message loop, and the answer is of no use to anyone.
void TellLosingWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto window = ReferenceWindow(hwnd);
    if (window && window->threadId == GetCurrentThreadId())
        SendMessageW(hwnd, message, wParam, lParam);
    else
        SendNotifyMessageW(hwnd, message, wParam, lParam);
}

}  // namespace

void ActivateTopLevel(HWND topLevel, WORD how) {
    HWND old = Exchange(Kind::Active, topLevel);
    if (old == topLevel)
        return;
    if (old && IsWindow(old))
        TellLosingWindow(old, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old),
                         reinterpret_cast<LPARAM>(topLevel));
    if (!topLevel)
        return;
    SendMessageW(topLevel, WM_ACTIVATE, ActivateParam(how, topLevel),
                 reinterpret_cast<LPARAM>(old));
    // The keys follow the activation, unless the window already moved the focus inside itself.
    if (Read(Kind::Active) == topLevel && !IsSameOrDescendant(topLevel, GetFocus()))
        SetFocus(topLevel);
}

void ForgetWindowInput(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    bool child = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    auto within = [&](HWND h) {
        std::lock_guard lock(WindowLock());
        return h && (h == hwnd || IsDescendantLocked(hwnd, h));
    };
    // Each is let go only while it is still the going window's: the window below may already
    // have taken the activation and the focus, from another program.
    if (HWND capture = Read(Kind::Capture); within(capture))
        Replace(Kind::Capture, capture, nullptr);
    // The focus of a child that goes moves to its parent.
    if (HWND focus = Read(Kind::Focus); within(focus))
        Replace(Kind::Focus, focus, child ? parent : nullptr);
    if (HWND active = Read(Kind::Active); within(active))
        Replace(Kind::Active, active, nullptr);
}

namespace {

// What decides whether a top-level window can take the activation, for a window of this
// process or of another.
struct ActivationCandidate {
    bool local = false;
    bool canTake = false;
    HWND owner = nullptr;
};

ActivationCandidate DescribeCandidate(HWND hwnd) {
    if (auto window = ReferenceWindow(hwnd)) {
        std::lock_guard lock(WindowLock());
        return {true,
                window->life != WindowLife::Destroying &&
                    host::CanTakeActivation(window->style, window->exStyle),
                window->owner};
    }
    auto info = HostGetWindowInfo(hwnd);
    if (!info)
        return {};
    return {false, host::CanTakeActivation(info->style, info->exStyle), info->owner};
}

void GiveActivation(HWND hwnd, const ActivationCandidate& candidate) {
    if (candidate.local) {
        ActivateTopLevel(hwnd, WA_ACTIVE);
        return;
    }
    // The other program activates its window on its own thread; waiting for it here could
    // deadlock with a program that is sending to this one.
    ActivateTopLevel(nullptr, WA_INACTIVE);
    SendNotifyMessageW(hwnd, kInternalTakeActivation, 0, 0);
}

}  // namespace

void PassActivation(HWND leaving) {
    HWND owner = DescribeCandidate(leaving).owner;
    if (owner && owner != leaving) {
        ActivationCandidate candidate = DescribeCandidate(owner);
        if (candidate.canTake) {
            GiveActivation(owner, candidate);
            return;
        }
    }
    for (HWND top : DeviceTopLevelWindows()) {
        if (top == leaving)
            continue;
        ActivationCandidate candidate = DescribeCandidate(top);
        if (candidate.canTake && candidate.owner != leaving) {  // its owned ones go with it
            GiveActivation(top, candidate);
            return;
        }
    }
    ActivateTopLevel(nullptr, WA_INACTIVE);
}

}  // namespace nemar::user

using namespace nemar::user;

namespace {
constexpr DWORD kForegroundTimeoutMs = 2000;
}  // namespace

HWND GetForegroundWindow() {
    return Read(Kind::Active);
}

HWND GetActiveWindow() {
    return Read(Kind::Active);
}

BOOL SetForegroundWindow(HWND hwnd) {
    // The low bit of the handle asks to raise the windows the target owns with it.
    const auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
    const bool raiseOwned = (raw & 1) != 0;
    HWND target = reinterpret_cast<HWND>(raw & ~std::uintptr_t{1});
    HWND top;
    bool minimized = false;
    std::vector<HWND> raised;
    {
        std::unique_lock lock(WindowLock());
        top = TopLevelOfLocked(target);
        auto window = FindWindowLocked(top);
        if (!window) {
            lock.unlock();
            // Another program's window comes forward through its own thread. A program that
            // does not answer in time does not hold the caller.
            LRESULT result = 0;
            return SendToWindow(target, kInternalSetForeground, raiseOwned ? 1 : 0, 0,
                                SMTO_ABORTIFHUNG, kForegroundTimeoutMs, &result) &&
                   result;
        }
        minimized = window->minimized;
        RaiseTopLevelLocked(top);
        raised.push_back(top);
        if (raiseOwned) {
            std::vector<HWND> owned;
            for (HWND other : TopLevelOrderLocked()) {
                auto w = FindWindowLocked(other);
                if (w && w->owner == top)
                    owned.push_back(other);
            }
            // Raised in reverse so they keep their order among themselves, above the owner.
            for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
                RaiseTopLevelLocked(*it);
                raised.push_back(*it);
            }
        }
    }
    for (HWND hwnd : raised)
        PublishWindowState(hwnd, nemar::host::kStackTop);
    if (minimized)
        ShowWindow(top, SW_RESTORE);
    ActivateTopLevel(top, WA_ACTIVE);
    return TRUE;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND top = hwnd;
    if (hwnd) {
        {
            std::lock_guard lock(WindowLock());
            top = TopLevelOfLocked(hwnd);
            RaiseTopLevelLocked(top);
        }
        PublishWindowState(top, nemar::host::kStackTop);
    }
    ActivateTopLevel(top, WA_ACTIVE);
    return old;
}

HWND GetFocus() {
    return Read(Kind::Focus);
}

HWND SetFocus(HWND hwnd) {
    if (hwnd) {
        HWND top;
        {
            std::lock_guard lock(WindowLock());
            if (!FindWindowLocked(hwnd)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            top = TopLevelOfLocked(hwnd);
        }
        // Giving the focus to a window of an inactive top level activates that first.
        if (GetActiveWindow() != top)
            ActivateTopLevel(top, WA_ACTIVE);
    }
    HWND old = Exchange(Kind::Focus, hwnd);
    if (old == hwnd)
        return old;
    if (old && IsWindow(old))
        TellLosingWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && GetFocus() == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetCapture() {
    return Read(Kind::Capture);
}

HWND SetCapture(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND old = Exchange(Kind::Capture, hwnd);
    if (old && old != hwnd && IsWindow(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = Exchange(Kind::Capture, nullptr);
    if (old && IsWindow(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
