// DefWindowProcW and CallWindowProcW: what a window does with the messages its procedure leaves.
#include "gdi_link.h"
#include "window_class.h"
#include "window_publish.h"
#include "window_table.h"

#include <algorithm>

namespace nemar::user {
namespace {

// Answers the messages a window procedure passes on: text is read and written in the window's
// table entry, the background is filled with the class brush, and a position change is split into
// WM_MOVE and WM_SIZE. The handlers hold WindowLock only while they touch the table entry;
// publishing, drawing and sending messages happen after it is released. Messages without a case
// get 0.
LRESULT SetText(HWND hwnd, LPCWSTR text) {
    {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window)
            return FALSE;
        // A null text clears the title instead of failing.
        window->text = text ? text : u"";
    }
    // FindWindow by name in other programs sees the new name.
    PublishWindowText(hwnd);
    return TRUE;
}

// Copies at most maxCount - 1 characters and a NUL; returns the characters copied.
LRESULT GetText(HWND hwnd, WPARAM maxCount, LPWSTR buffer) {
    // A maxCount of 0 has to leave here, since maxCount - 1 below is unsigned and would wrap to a
    // huge count.
    if (!buffer || maxCount == 0)
        return 0;
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        // The caller still gets a terminated, empty string when the window is unknown.
        buffer[0] = 0;
        return 0;
    }
    // One place is kept for the NUL: with maxCount 4, "hello" is copied as "hel" and 3 is
    // returned.
    std::size_t count = std::min<std::size_t>(window->text.size(), maxCount - 1);
    std::copy_n(window->text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// Counts UTF-16 units without the NUL, so a buffer for WM_GETTEXT needs one more.
LRESULT TextLength(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

// Fills the client area with the class brush; 0 (not erased) without one.
LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    HBRUSH brush = nullptr;
    RECT client{};
    {
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window)
            return 0;
        brush = window->cls->background;
        RECT inWindow = ClientRectInWindow(*window);
        // Moved to the origin because the DC draws in client coordinates: 2, 20, 102, 80 becomes
        // 0, 0, 100, 60.
        client = {0, 0, inWindow.right - inWindow.left, inWindow.bottom - inWindow.top};
    }
    if (!brush || !hdc)
        return 0;
    return FillWithBrush(hdc, client, brush) ? 1 : 0;
}

LRESULT PositionChanged(HWND hwnd, const WINDOWPOS* pos) {
    if (!pos)
        return 0;
    if (!(pos->flags & SWP_NOMOVE)) {
        POINT origin{0, 0};
        // A child reports its place within its parent; for a top-level window the null parent
        // makes MapWindowPoints give screen coordinates.
        HWND parent = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
        MapWindowPoints(hwnd, parent, &origin, 1);
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    if (!(pos->flags & SWP_NOSIZE)) {
        RECT client{};
        GetClientRect(hwnd, &client);
        WPARAM kind = IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    }
    return 0;
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT: {
            // Nothing is drawn, but BeginPaint validates the update region; without it WM_PAINT
            // would keep coming.
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_SETTEXT:
            return SetText(hwnd, reinterpret_cast<LPCWSTR>(lParam));
        case WM_GETTEXT:
            return GetText(hwnd, wParam, reinterpret_cast<LPWSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return TextLength(hwnd);
        case WM_WINDOWPOSCHANGED:
            return PositionChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        case WM_NCCREATE:
        case WM_QUERYENDSESSION:
            // 0 would make WM_NCCREATE abort the creation and WM_QUERYENDSESSION refuse the end of
            // the session.
            return TRUE;
        default:
            return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
