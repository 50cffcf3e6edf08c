// The device's panel as devicehost holds it: the top-level windows' surfaces, the framebuffer
// they are composited into, the touches and keys that go back to the programs, and, when the
// host has a screen, the SDL window that shows it all. Told of every window change by the window
// table, so a window moved, shown, hidden, restacked or gone is composited again at once.
#pragma once

#include "devicehost/panel_compositor.h"
#include "devicehost/panel_display.h"
#include "devicehost/panel_input.h"
#include "devicehost/panel_surfaces.h"
#include "devicehost/window_table.h"
#include "host/protocol.h"

#include <windef.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace nemar::host {

class Panel : public WindowTableObserver {
public:
    // The panel is 800x480, the device's screen.
    static constexpr int kWidth = kPanelWidth;
    static constexpr int kHeight = kPanelHeight;

    explicit Panel(WindowTable& windows);
    ~Panel() override;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Opens the SDL window; false (the panel stays headless) when the host has no screen.
    bool OpenWindow();
    // The descriptor that becomes readable when the window has input; -1 when headless.
    int WindowEventFd() const;
    // Handles the window's input; false when the user closed the window (the device ends).
    bool PumpWindowEvents();

    // A process's surface for one of its windows; 0 or the Windows error.
    DWORD Attach(std::uint32_t pid, const SurfaceAttachRequest& request);
    // Damage reported by the window's owner; rectangles in surface coordinates.
    void Damage(std::uint32_t pid, std::uint32_t hwnd, std::span<const RECT> rects);
    // Input as the touch screen or the keyboard would give it; 0 or the Windows error.
    DWORD Input(const PanelInputRequest& request);
    // Whether a touch that goes down now reaches the programs; asked once per touch, so its
    // moves and its release go where its press went. Without it every touch is delivered.
    void SetTouchAccepted(std::function<bool()> accepted) { m_touchAccepted = std::move(accepted); }
    // A notice to every top-level window (see PanelInput::NotifyTopLevelWindows).
    std::size_t NotifyTopLevelWindows(std::uint32_t message, std::uint64_t wParam,
                                      std::span<const std::byte> record) {
        return m_input.NotifyTopLevelWindows(message, wParam, record);
    }
    bool NotifyWindow(std::uint32_t hwnd, std::uint32_t message, std::uint64_t wParam) {
        return m_input.NotifyWindow(hwnd, message, wParam);
    }
    DWORD Screenshot(const std::string& path);

    PanelCompositor& Compositor() { return m_compositor; }

    void ScreenChanged(const std::int32_t (&screenRect)[4]) override;
    void WindowRemoved(std::uint32_t hwnd) override;

private:
    void Compose(const RECT& screenArea);
    void Touch(TouchPhase phase, int x, int y);

    WindowTable& m_windows;
    PanelCompositor m_compositor{kWidth, kHeight};
    SurfaceMap m_surfaces;
    PanelInput m_input;
    std::unique_ptr<PanelDisplay> m_display;
    std::function<bool()> m_touchAccepted;
    bool m_touchSwallowed = false;  // the touch now down goes nowhere
};

}  // namespace nemar::host
