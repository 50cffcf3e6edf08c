// The shared frame of the shell's pop-up windows.
#include "popups/popup_window.h"

#include "device/drawing_helpers.h"
#include "device/frame_window_class.h"

// Holds the window mechanics that the pop-ups share: placing, creating, destroying, painting and
// routing messages to the object. Create passes the object as the creation parameter, Procedure
// stores it in the window's user data at WM_CREATE, and later messages find it there and go to
// Paint or OnMessage. Destroy cuts that link before the window goes. m_window tells whether a
// window exists, and Create and Destroy both return early on it, so repeating either is harmless.
RECT CentredOnScreen(int width, int height, int centringHeight) {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    // Only the top edge uses centringHeight. On a 480 px high screen a height of 100 gives top
    // 190, and with a centringHeight of 140 it gives 170.
    const int top = (GetSystemMetrics(SM_CYSCREEN) - (centringHeight ? centringHeight : height)) / 2;
    return {left, top, left + width, top + height};
}

PopupWindow::~PopupWindow() {
    Destroy();
}

bool PopupWindow::Create(HINSTANCE instance, const PopupWindowSpec& spec) {
    if (m_window)
        return true;
    m_instance = instance;
    // A second set of pop-ups in one process shares the class; the procedure is the same.
    if (!frame::RegisterWindowClass(instance,
                                    {spec.className, &PopupWindow::Procedure, spec.classStyle}))
        return false;
    const RECT& b = spec.bounds;
    m_window = CreateWindowExW(spec.exStyle, spec.className, spec.windowName, spec.style, b.left,
                               b.top, b.right - b.left, b.bottom - b.top, nullptr, nullptr,
                               instance, this);
    if (!m_window)
        return false;
    // A spec may carry WS_VISIBLE, which shows the window during creation; hiding it here makes
    // every pop-up start hidden.
    ShowWindow(m_window, SW_HIDE);
    return true;
}

void PopupWindow::Destroy() {
    if (!m_window)
        return;
    HWND window = m_window;
    // Detach first: messages the window still receives while it goes find no object (from
    // the destructor, the pop-up's own part is already gone).
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    m_window = nullptr;
    ShowWindow(window, SW_HIDE);
    DestroyWindow(window);
}

bool PopupWindow::OnWindowThread() const {
    // SetTimer, KillTimer and the mouse capture work per thread, so callers ask this before
    // touching them.
    return m_window && GetWindowThreadProcessId(m_window, nullptr) == GetCurrentThreadId();
}

void PopupWindow::Paint() {
    BackBuffer buffer;
    CreateBackBuffer(m_window, &buffer);
    if (buffer.memoryDC)
        Draw(buffer.memoryDC);
    PaintFromBackBuffer(m_window, buffer.memoryDC);
    ReleaseBackBuffer(&buffer);
}

LRESULT CALLBACK PopupWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* popup = static_cast<PopupWindow*>(create->lpCreateParams);
        if (popup)
            popup->m_window = window;  // known before CreateWindowEx returns
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(popup));
        return 0;
    }
    case WM_DESTROY:
    case WM_ACTIVATE:
    case WM_ERASEBKGND:
        return 0;
    default:
        break;
    }
    // This is null before WM_CREATE and after Destroy has detached the object; such messages,
    // WM_PAINT included, fall through to DefWindowProcW.
    auto* popup = reinterpret_cast<PopupWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (popup && message == WM_PAINT) {
        popup->Paint();
        return 0;
    }
    if (popup) {
        if (std::optional<LRESULT> result = popup->OnMessage(message, wParam, lParam))
            return *result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
