// CreateWindowExW: a new window of a registered class, top-level or child.
#include "host_windows.h"
#include "input_state.h"
#include "message_dispatch.h"
#include "message_port.h"
#include "message_queue.h"
#include "panel_link.h"
#include "window_class.h"
#include "window_geometry.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <winerror.h>

#include <new>

namespace nemar::user {
namespace {

// CW_USEDEFAULT puts a top-level window at the work area's corner at its size; a child at 0.
RECT InitialRect(bool child, int x, int y, int width, int height) {
    RECT area = child ? RECT{0, 0, 0, 0} : WorkArea();
    if (x == CW_USEDEFAULT) {
        x = area.left;
        y = area.top;
    }
    if (width == CW_USEDEFAULT) {
        width = area.right - area.left;
        height = area.bottom - area.top;
    }
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    return {x, y, x + width, y + height};
}

// The owner a top-level window gets from its hwndParent: always a top-level window itself.
bool ResolveOwner(HWND parent, bool child, HWND* owner) {
    *owner = nullptr;
    std::lock_guard lock(WindowLock());
    if (child) {
        if (!parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return false;
        }
        if (!FindWindowLocked(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        return true;
    }
    if (parent) {
        *owner = TopLevelOfLocked(parent);
        if (!*owner) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
    }
    return true;
}

// Links the new window into the table; null with the last error set when the parent is bad or
// devicehost refuses a number.
std::shared_ptr<Window> MakeWindow(const std::shared_ptr<WindowClass>& cls, DWORD exStyle,
                                   LPCWSTR windowName, DWORD style, const RECT& rect,
                                   HWND parent, HMENU menu, HINSTANCE instance) {
    auto queue = CurrentQueue();
    if (!queue) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    HWND owner = nullptr;
    if (!ResolveOwner(parent, child, &owner))
        return nullptr;
    auto window = std::make_shared<Window>();
    window->cls = cls;
    window->queue = queue;
    window->threadId = GetCurrentThreadId();
    window->instance = instance;
    window->proc = cls->proc;
    // WS_VISIBLE is applied by showing the window once WM_CREATE has succeeded.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->rect = rect;
    if (windowName && !IS_INTRESOURCE(windowName))
        window->text = windowName;
    window->extra.assign(static_cast<std::size_t>(cls->wndExtraBytes), 0);
    if (child) {
        window->parent = parent;
        window->id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu));
    } else {
        window->owner = owner;
    }

    // Device-wide numbers come from devicehost, which also learns where the window's messages
    // go; a process on its own numbers its windows itself.
    if (UseHost()) {
        std::string port = ThreadPortName();
        if (port.empty()) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        window->hwnd = HostCreateWindow(child ? parent : nullptr, owner, window->style, exStyle,
                                        rect, port, cls->name, window->text);
        if (!window->hwnd)
            return nullptr;
        window->published = true;
    } else {
        window->hwnd = AllocateWindowHandle();
    }

    std::lock_guard lock(WindowLock());
    if ((child && !FindWindowLocked(parent)) || (owner && !FindWindowLocked(owner)) ||
        !UpdateSurfaceLocked(*window)) {
        // The parent went meanwhile, or no memory for the pixels.
        SetLastError(child || owner ? ERROR_INVALID_WINDOW_HANDLE : ERROR_NOT_ENOUGH_MEMORY);
        if (window->published)
            HostWindowDestroyed(window->hwnd);
        return nullptr;
    }
    InsertWindowLocked(window);
    cls->windowCount.fetch_add(1);
    return window;
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto cls = FindWindowClass(className);
    if (!cls)
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    RECT rect = InitialRect(child, x, y, width, height);
    std::shared_ptr<Window> window;
    try {
        window = MakeWindow(cls, exStyle, windowName, style, rect, parent, menu, instance);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!window)
        return nullptr;
    HWND hwnd = window->hwnd;

    CREATESTRUCTW create{param,     instance,        menu,       parent,
                         rect.bottom - rect.top, rect.right - rect.left, rect.top, rect.left,
                         static_cast<LONG>(style), windowName, className, exStyle};
    if (DeliverToWindow(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    {
        std::lock_guard lock(WindowLock());
        if (!FindWindowLocked(hwnd))
            return nullptr;  // WM_CREATE destroyed the window itself
        window->life = WindowLife::Alive;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    POINT origin{0, 0};
    if (child) {
        // WM_MOVE gives the client area's position in the parent's client area.
        MapWindowPoints(hwnd, parent, &origin, 1);
    } else {
        ClientToScreen(hwnd, &origin);
    }
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            ShowWindow(hwnd, SW_MAXIMIZE);
        else
            ShowWindow(hwnd, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}
