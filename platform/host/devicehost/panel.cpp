// Panel: routes surfaces, damage and input between the window table, the compositor and the
// display.
#include "devicehost/panel.h"

#include "devicehost/panel_screenshot.h"

#include <nemar/driver_contract.h>
#include <nemar/trace.h>
#include <winerror.h>

NEMAR_TRACE_CHANNEL(panel);

namespace nemar::host {

Panel::Panel(WindowTable& windows) : m_windows(windows), m_input(windows) {
    m_windows.SetObserver(this);
}

Panel::~Panel() {
    m_windows.SetObserver(nullptr);
}

bool Panel::OpenWindow() {
    if (m_display)
        return true;
    if (!PanelDisplay::HostHasDisplay())
        return false;
    auto display = std::make_unique<PanelDisplay>(m_compositor);
    if (!display->Start())
        return false;
    m_display = std::move(display);
    return true;
}

int Panel::WindowEventFd() const {
    return m_display ? m_display->EventFd() : -1;
}

bool Panel::PumpWindowEvents() {
    if (!m_display)
        return true;
    for (const PanelEvent& event : m_display->TakeEvents()) {
        switch (event.kind) {
            case PanelEvent::Kind::Quit:
                return false;
            case PanelEvent::Kind::Pointer:
                Touch(static_cast<TouchPhase>(event.action), event.x, event.y);
                break;
            case PanelEvent::Kind::Key:
                m_input.Key(event.virtualKey, event.action != 0);
                break;
        }
    }
    return true;
}

DWORD Panel::Attach(std::uint32_t pid, const SurfaceAttachRequest& request) {
    const HostWindow* window = m_windows.Get(request.hwnd);
    // Only the owner may give a window its pixels, and only a top-level window has a surface.
    if (!window || window->processId != pid || window->parent)
        return ERROR_INVALID_WINDOW_HANDLE;
    DWORD error = m_surfaces.Attach(pid, request.hwnd, request.fd, request.width, request.height,
                                    request.serial);
    if (error != 0) {
        NEMAR_WARN("window %#x: surface from process %u refused (%u)", request.hwnd, pid,
                   static_cast<unsigned>(error));
        return error;
    }
    ScreenChanged(window->rect);
    return 0;
}

void Panel::Damage(std::uint32_t pid, std::uint32_t hwnd, std::span<const RECT> rects) {
    const HostWindow* window = m_windows.Get(hwnd);
    if (!window || window->processId != pid || !m_windows.ShowsOnScreen(*window))
        return;
    for (const RECT& r : rects)
        Compose(RECT{window->rect[0] + r.left, window->rect[1] + r.top, window->rect[0] + r.right,
                     window->rect[1] + r.bottom});
}

DWORD Panel::Input(const PanelInputRequest& request) {
    switch (static_cast<PanelInputKind>(request.kind)) {
        case PanelInputKind::Pointer:
            if (request.action > static_cast<std::uint32_t>(TouchPhase::Up) || request.x < 0 ||
                request.x >= kWidth || request.y < 0 || request.y >= kHeight)
                return ERROR_INVALID_PARAMETER;  // no touch screen reports such a point
            Touch(static_cast<TouchPhase>(request.action), request.x, request.y);
            return 0;
        case PanelInputKind::Key:
            if (request.action > 1 || request.key == 0 || request.key > 0xFF)
                return ERROR_INVALID_PARAMETER;
            m_input.Key(request.key, request.action != 0);
            return 0;
    }
    return ERROR_INVALID_PARAMETER;
}

void Panel::Touch(TouchPhase phase, int x, int y) {
    if (phase == TouchPhase::Down)
        m_touchSwallowed = m_touchAccepted && !m_touchAccepted();
    if (!m_touchSwallowed)
        m_input.Pointer(phase, x, y);
    if (phase == TouchPhase::Up)
        m_touchSwallowed = false;
}

DWORD Panel::Screenshot(const std::string& path) {
    return WriteScreenshot(m_compositor, path);
}

void Panel::ScreenChanged(const std::int32_t (&screenRect)[4]) {
    Compose(RECT{screenRect[0], screenRect[1], screenRect[2], screenRect[3]});
}

void Panel::WindowRemoved(std::uint32_t hwnd) {
    m_surfaces.Drop(hwnd);
    m_input.WindowRemoved(hwnd);
}

void Panel::Compose(const RECT& screenArea) {
    m_compositor.Compose(screenArea, m_windows, m_surfaces);
    if (m_display)
        m_display->FrameChanged();
}

}  // namespace nemar::host
