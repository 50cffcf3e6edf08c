// Activation, foreground, focus and capture: which window is active, which takes the keys and
// which takes the pointer while a button is held.
#include "user/input_state.h"
#include "user/window_table.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <mutex>

namespace nemar::user {
namespace {

struct FocusState {
    std::mutex lock;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
};

FocusState& State() {
    static FocusState* state = new FocusState;
    return *state;
}

HWND Exchange(HWND FocusState::*field, HWND value) {
    FocusState& state = State();
    std::lock_guard lock(state.lock);
    HWND old = state.*field;
    state.*field = value;
    return old;
}

HWND Read(HWND FocusState::*field) {
    FocusState& state = State();
    std::lock_guard lock(state.lock);
    return state.*field;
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

}  // namespace

void ActivateTopLevel(HWND topLevel, WORD how) {
    HWND old = Exchange(&FocusState::active, topLevel);
    if (old == topLevel)
        return;
    if (old && IsWindow(old))
        SendMessageW(old, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old),
                     reinterpret_cast<LPARAM>(topLevel));
    if (!topLevel)
        return;
    SendMessageW(topLevel, WM_ACTIVATE, ActivateParam(how, topLevel),
                 reinterpret_cast<LPARAM>(old));
    // The keys follow the activation, unless the window already moved the focus inside itself.
    if (Read(&FocusState::active) == topLevel && !IsSameOrDescendant(topLevel, GetFocus()))
        SetFocus(topLevel);
}

void ForgetWindowInput(HWND hwnd) {
    FocusState& state = State();
    HWND parent = GetParent(hwnd);
    bool child = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    std::lock_guard lock(state.lock);
    std::lock_guard windows(WindowLock());
    auto within = [&](HWND h) { return h && (h == hwnd || IsDescendantLocked(hwnd, h)); };
    if (within(state.capture))
        state.capture = nullptr;
    if (within(state.focus))
        state.focus = child ? parent : nullptr;
    if (within(state.active))
        state.active = nullptr;
}

}  // namespace nemar::user

using namespace nemar::user;

HWND GetForegroundWindow() {
    return Read(&FocusState::active);
}

HWND GetActiveWindow() {
    return Read(&FocusState::active);
}

BOOL SetForegroundWindow(HWND hwnd) {
    // The low bit of the handle asks to raise the windows the target owns with it.
    const auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
    const bool raiseOwned = (raw & 1) != 0;
    HWND target = reinterpret_cast<HWND>(raw & ~std::uintptr_t{1});
    HWND top;
    bool minimized = false;
    {
        std::lock_guard lock(WindowLock());
        top = TopLevelOfLocked(target);
        auto window = FindWindowLocked(top);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        minimized = window->minimized;
        RaiseTopLevelLocked(top);
        if (raiseOwned) {
            std::vector<HWND> owned;
            for (HWND other : TopLevelOrderLocked()) {
                auto w = FindWindowLocked(other);
                if (w && w->owner == top)
                    owned.push_back(other);
            }
            // Raised in reverse so they keep their order among themselves, above the owner.
            for (auto it = owned.rbegin(); it != owned.rend(); ++it)
                RaiseTopLevelLocked(*it);
        }
    }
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
        std::lock_guard lock(WindowLock());
        top = TopLevelOfLocked(hwnd);
        RaiseTopLevelLocked(top);
    }
    ActivateTopLevel(top, WA_ACTIVE);
    return old;
}

HWND GetFocus() {
    return Read(&FocusState::focus);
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
    HWND old = Exchange(&FocusState::focus, hwnd);
    if (old == hwnd)
        return old;
    if (old && IsWindow(old))
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && GetFocus() == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetCapture() {
    return Read(&FocusState::capture);
}

HWND SetCapture(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND old = Exchange(&FocusState::capture, hwnd);
    if (old && old != hwnd && IsWindow(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = Exchange(&FocusState::capture, nullptr);
    if (old && IsWindow(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
