// PanelInput: hit-testing top-level windows and writing input and notice packets to message
// ports.
#include "devicehost/panel_input.h"

#include "host/protocol.h"

#include <nemar/trace.h>
#include <winuser.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

// Turns touches, keys and system notices into PortMessage packets and writes them to the Unix
// socket named by the target window's port. Pointer, Key and NotifyWindow choose or take a window,
// fill in the message and end in Deliver, which connects to a port on first use and keeps the
// descriptor in m_ports for later packets. Pointer also carries m_pointerTarget from one call to
// the next, so a touch has to begin with its Down. WindowRemoved finds the port through the window
// table, so it has to run while the window is still listed there.
NEMAR_TRACE_CHANNEL(panel);

namespace nemar::host {

PanelInput::~PanelInput() {
    for (auto& [port, fd] : m_ports)
        ::close(fd);
}

// The first match wins, so overlapping windows resolve by the order in which List(0) gives them.
std::uint32_t PanelInput::HitTest(int x, int y) const {
    for (std::uint32_t hwnd : m_windows.List(0)) {
        const HostWindow* window = m_windows.Get(hwnd);
        if (!window || !m_windows.ShowsOnScreen(*window))
            continue;
        // Right and bottom edges are exclusive: a window with x from 0 to 480 takes x = 479 but
        // not 480, so windows that share an edge never both match.
        if (x >= window->rect[0] && x < window->rect[2] && y >= window->rect[1] &&
            y < window->rect[3])
            return hwnd;
    }
    return 0;
}

// Climbs until a window has no parent. An unknown hwnd, or a parent that is no longer in the
// table, gives 0.
std::uint32_t PanelInput::TopLevelOf(std::uint32_t hwnd) const {
    const HostWindow* window = m_windows.Get(hwnd);
    while (window && window->parent)
        window = m_windows.Get(window->parent);
    return window ? window->hwnd : 0;
}

std::uint32_t PanelInput::Pointer(TouchPhase phase, int x, int y) {
    // A window that holds the capture takes the whole touch, wherever it goes.
    std::uint32_t capture = TopLevelOf(m_windows.InputWindow(InputWindowKind::Capture, false, 0));
    std::uint32_t target = capture;
    // Without a capture, Down picks the window and later phases reuse it, even outside its
    // rectangle. If that window has gone, the target becomes 0 and the rest of the touch is
    // dropped instead of landing on whatever lies beneath.
    if (!target) {
        if (phase == TouchPhase::Down || !m_windows.Get(m_pointerTarget))
            m_pointerTarget = phase == TouchPhase::Down ? HitTest(x, y) : 0;
        target = m_pointerTarget;
    }
    // The target was copied above, so the Up itself still goes to the window while the next touch
    // starts with none.
    if (phase == TouchPhase::Up)
        m_pointerTarget = 0;
    if (!target)
        return 0;
    PortMessage message{};
    message.kind = static_cast<std::uint32_t>(PortKind::Pointer);
    message.hwnd = target;
    message.message = static_cast<std::uint32_t>(phase);
    message.x = x;
    message.y = y;
    return Deliver(target, message) ? target : 0;
}

std::uint32_t PanelInput::Key(std::uint32_t virtualKey, char16_t character, bool up) {
    // The focus window may be a child and is used as it is, unlike the capture in Pointer; the
    // active window is the fallback when nothing has the focus.
    std::uint32_t target = m_windows.InputWindow(InputWindowKind::Focus, false, 0);
    if (!target)
        target = m_windows.InputWindow(InputWindowKind::Active, false, 0);
    if (!target)
        return 0;
    PortMessage message{};
    message.kind = static_cast<std::uint32_t>(PortKind::Key);
    message.hwnd = target;
    message.wParam = virtualKey & 0xFF;
    // Bit 8 marks a release and the character starts at bit 16: releasing with u'A' (0x41) gives
    // 0x410100. Widening before the shift keeps units from 0x8000 up from running into the sign
    // bit of an int.
    message.lParam = (up ? 0x100 : 0) | (static_cast<std::int64_t>(character) << 16);
    return Deliver(target, message) ? target : 0;
}

std::size_t PanelInput::NotifyTopLevelWindows(std::uint32_t message, std::uint64_t wParam,
                                              std::span<const std::byte> record) {
    // Counts packets the sockets accepted, which does not mean that the programs have read them.
    std::size_t reached = 0;
    for (std::uint32_t hwnd : m_windows.List(0))
        if (NotifyWindow(hwnd, message, wParam, record))
            ++reached;
    return reached;
}

bool PanelInput::NotifyWindow(std::uint32_t hwnd, std::uint32_t message, std::uint64_t wParam,
                              std::span<const std::byte> record) {
    PortMessage notice{};
    notice.kind = static_cast<std::uint32_t>(PortKind::Notify);
    notice.hwnd = hwnd;
    notice.message = message;
    notice.wParam = wParam;
    // A pointer would mean nothing in the other process, so lParam only says whether a record
    // follows the header; dataBytes gives its length.
    notice.lParam = record.empty() ? 0 : 1;
    notice.dataBytes = static_cast<std::uint32_t>(record.size());
    return Deliver(hwnd, notice, record);
}

void PanelInput::WindowRemoved(std::uint32_t hwnd) {
    // Cleared before the table lookup, so the touch ends even when the window is already unknown.
    if (m_pointerTarget == hwnd)
        m_pointerTarget = 0;
    const HostWindow* window = m_windows.Get(hwnd);
    if (!window)
        return;
    auto it = m_ports.find(window->port);
    if (it == m_ports.end())
        return;
    ::close(it->second);
    m_ports.erase(it);
}

bool PanelInput::Deliver(std::uint32_t hwnd, const PortMessage& message,
                         std::span<const std::byte> data) {
    const HostWindow* window = m_windows.Get(hwnd);
    if (!window || window->port.empty())
        return false;
    // A port not seen before gets a new entry holding 0, which is why 0 counts as unconnected
    // below. The reference stays valid until the entry is erased.
    int& fd = m_ports[window->port];
    if (fd <= 0) {
        // SOCK_SEQPACKET keeps each message a separate packet, and SOCK_NONBLOCK makes connect
        // fail at once instead of waiting on a busy listener.
        fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address length passed to connect covers just the copied bytes and no terminator,
        // because every byte counts in a Linux abstract socket name.
        std::size_t length = std::min(window->port.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, window->port.data(), length);
        if (fd < 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&address),
                      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length)) != 0) {
            if (fd >= 0)
                ::close(fd);
            // Without this the entry would keep a failed or closed descriptor number, and the next
            // call could take it for a live connection.
            m_ports.erase(window->port);
            return false;
        }
    }
    // Header and record go out in a single send, since two sends would arrive as two packets.
    std::vector<std::byte> packet(sizeof message + data.size());
    std::memcpy(packet.data(), &message, sizeof message);
    if (!data.empty())
        std::memcpy(packet.data() + sizeof message, data.data(), data.size());
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the whole
    // host process.
    if (::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
        static_cast<ssize_t>(packet.size()))
        return true;
    // Full (the program does not read its port) or gone: the input is lost.
    NEMAR_WARN("input for window %#x lost", hwnd);
    ::close(fd);
    m_ports.erase(window->port);
    return false;
}

}  // namespace nemar::host
