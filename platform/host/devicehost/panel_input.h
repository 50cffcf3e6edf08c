// Touches and keys from the panel (its SDL window, devicectl tap, tests) to the program whose
// window they are for: a touch to the top-level window under it (or the capture window's), and
// the rest of that touch to the same window; a key to the focus window. The program finds the
// child window itself. Delivery writes to the window thread's message port and never waits: a
// program that does not read its port loses the input, as a hung program would. The system's
// notices to every top-level window (WM_DEVICECHANGE) travel the same way.
#pragma once

#include "devicehost/window_table.h"

#include <nemar/driver_contract.h>
#include <windef.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace nemar::host {

struct PortMessage;

class PanelInput {
public:
    explicit PanelInput(WindowTable& windows) : m_windows(windows) {}
    ~PanelInput();
    PanelInput(const PanelInput&) = delete;
    PanelInput& operator=(const PanelInput&) = delete;

    // The window the touch went to (0: none).
    std::uint32_t Pointer(TouchPhase phase, int x, int y);
    // `character`: VK_PACKET's UTF-16 unit (0 for other keys).
    std::uint32_t Key(std::uint32_t virtualKey, char16_t character, bool up);
    // Sends `message` without waiting (as SendNotifyMessage) to every top-level window, hidden
    // ones too, with `record` as what lParam points to. Returns how many windows it reached.
    std::size_t NotifyTopLevelWindows(std::uint32_t message, std::uint64_t wParam,
                                      std::span<const std::byte> record);
    // The same notice to one window; false when its thread cannot be reached.
    bool NotifyWindow(std::uint32_t hwnd, std::uint32_t message, std::uint64_t wParam,
                      std::span<const std::byte> record = {});
    // The window is going: its touch ends, and the connection to its port is closed (opened
    // again should another window of the thread get input), so a program that ends leaves no
    // descriptor behind in devicehost.
    void WindowRemoved(std::uint32_t hwnd);

private:
    std::uint32_t HitTest(int x, int y) const;
    std::uint32_t TopLevelOf(std::uint32_t hwnd) const;
    bool Deliver(std::uint32_t hwnd, const PortMessage& message,
                 std::span<const std::byte> data = {});

    WindowTable& m_windows;
    std::uint32_t m_pointerTarget = 0;   // the window a touch went down on
    std::map<std::string, int> m_ports;  // connections to message ports
};

}  // namespace nemar::host
