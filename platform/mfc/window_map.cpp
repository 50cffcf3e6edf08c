// The handle map, the library's window procedure and the walk of PreTranslateMessage.
#include "window_map.h"

#include "control_site.h"

#include <mutex>
#include <unordered_map>

namespace nemar::mfc {
namespace {

// Two maps lead from a window handle to its CWnd, both under one lock: BindWindow fills the
// permanent one, and FromHandle falls back to the temporary one, making an object on demand.
// AfxWndProc looks only in the permanent map; when it finds nothing there, it binds the object
// left by SetWindowInCreation, and it drops the binding again at WM_NCDESTROY. The object in
// creation and the current message are kept per thread, so they are used without the lock.
constexpr size_t kTemporarySweep = 64;  // temporaries of gone windows are dropped past this many

std::mutex& MapLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_map<HWND, CWnd*>& Permanent() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}
std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary() {
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

thread_local CWnd* t_inCreation = nullptr;
thread_local CurrentMessage t_current{};

// The caller holds the map lock. Below 64 entries nothing is scanned; from 64 on, entries whose
// window is gone are erased, while those of living windows stay, so the map may still grow past
// 64.
void SweepTemporariesLocked() {
    auto& temps = Temporary();
    if (temps.size() < kTemporarySweep)
        return;
    for (auto it = temps.begin(); it != temps.end();)
        it = IsWindow(it->first) ? std::next(it) : temps.erase(it);
}

}  // namespace

CWnd* PermanentWindow(HWND hwnd) {
    std::lock_guard lock(MapLock());
    auto it = Permanent().find(hwnd);
    return it == Permanent().end() ? nullptr : it->second;
}

bool BindWindow(HWND hwnd, CWnd* window) {
    if (!hwnd || !window || window->m_hWnd)
        return false;
    std::unique_ptr<CWnd> temporary;  // destroyed after the lock is let go
    {
        std::lock_guard lock(MapLock());
        if (!Permanent().emplace(hwnd, window).second)
            return false;
        auto it = Temporary().find(hwnd);
        if (it != Temporary().end()) {
            temporary = std::move(it->second);
            temporary->m_hWnd = nullptr;  // it no longer speaks for the window
            Temporary().erase(it);
        }
        // Set under the same lock as the map entry, so that the handle in the object and the entry
        // in the map change together.
        window->m_hWnd = hwnd;
    }
    return true;
}

void UnbindWindow(HWND hwnd) {
    std::lock_guard lock(MapLock());
    auto it = Permanent().find(hwnd);
    if (it == Permanent().end())
        return;
    it->second->m_hWnd = nullptr;
    Permanent().erase(it);
}

CWnd* TemporaryWindow(HWND hwnd) {
    std::lock_guard lock(MapLock());
    auto& temps = Temporary();
    auto it = temps.find(hwnd);
    if (it != temps.end())
        return it->second.get();
    SweepTemporariesLocked();
    auto window = std::make_unique<CWnd>();
    window->m_hWnd = hwnd;
    return temps.emplace(hwnd, std::move(window)).first->second.get();
}

void SetWindowInCreation(CWnd* window) {
    t_inCreation = window;
}

HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

const CurrentMessage& CurrentMessageOfThread() {
    return t_current;
}

}  // namespace nemar::mfc

using namespace nemar::mfc;

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    if (CWnd* window = PermanentWindow(hwnd))
        return window;
    return TemporaryWindow(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? PermanentWindow(hwnd) : nullptr;
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* window = PermanentWindow(hwnd);
    if (!window && t_inCreation) {
        // The first message of a window CreateEx is making: bind it to its object now.
        window = t_inCreation;
        // Cleared before the message is handled: a window made inside WindowProc must not be bound
        // to this object.
        t_inCreation = nullptr;
        BindWindow(hwnd, window);
    }
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);

    // WindowProc can send messages that enter this procedure again on the same thread. The copy on
    // the stack brings the outer message back once the nested one is done.
    CurrentMessage saved = t_current;
    t_current = {hwnd, message, wParam, lParam};
    LRESULT result = window->WindowProc(message, wParam, lParam);
    t_current = saved;

    if (message == WM_DESTROY)
        COleControlSite::CloseAllIn(hwnd);
    // Looked up again because the handler may have changed the binding. PostNcDestroy comes last,
    // as an override may delete the object; only the local result is used after it.
    if (message == WM_NCDESTROY && PermanentWindow(hwnd) == window) {
        UnbindWindow(hwnd);
        window->m_pfnSuper = nullptr;
        window->PostNcDestroy();
    }
    return result;
}

BOOL AfxPreTranslateMessage(MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
        if (CWnd* window = PermanentWindow(hwnd)) {
            if (window->PreTranslateMessage(msg))
                return TRUE;
        }
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
            break;  // the top-level window was the last
    }
    return FALSE;
}
