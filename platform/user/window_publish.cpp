// What devicehost is told about the process's windows.
#include "window_publish.h"

#include "host_windows.h"
#include "window_table.h"

#include "host/protocol.h"

namespace nemar::user {

// State and text are copied from the window table under WindowLock() and sent after the inner
// block has released it, so neither host call runs with the lock held. A removal is sent by handle
// alone, without a lookup, and the window list comes from the host when one is in use.
void PublishWindowState(HWND hwnd, std::uint32_t insertAfter) {
    DWORD style;
    DWORD exStyle;
    RECT screen;
    HWND owner;
    {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        // A child's rect is relative to its parent's client area, so it cannot go out as a screen
        // rectangle.
        if (!window || !window->published || window->IsChild())
            return;
        style = window->style;
        exStyle = window->exStyle;
        screen = window->rect;
        owner = window->owner;
    }
    HostWindowState(hwnd, style, exStyle, screen, owner, insertAfter);
}

void PublishWindowText(HWND hwnd) {
    std::u16string text;
    {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window || !window->published)
            return;
        text = window->text;
    }
    HostWindowText(hwnd, text);
}

void PublishWindowGone(HWND hwnd) {
    HostWindowDestroyed(hwnd);
}

std::vector<HWND> DeviceTopLevelWindows() {
    if (UseHost())
        return HostListWindows(nullptr);
    return TopLevelWindows();
}

}  // namespace nemar::user
