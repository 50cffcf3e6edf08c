#include "device/key_repeat.h"

#include <mutex>

namespace {

std::mutex g_lock;
KeyRepeatState g_state;

}  // namespace

void StartKeyRepeat(HWND window, WPARAM, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_state.point.x = LOWORD(lParam);
        g_state.point.y = HIWORD(lParam);
        g_state.held = true;
    }
    SetTimer(window, kKeyRepeatTimer, kKeyRepeatPeriodMs, nullptr);
}

void StopKeyRepeat() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_state.held = false;
}

KeyRepeatState CurrentKeyRepeat() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_state;
}
