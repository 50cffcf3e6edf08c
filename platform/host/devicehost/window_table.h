// devicehost's table of the device's windows: who owns each number and where its messages go,
// the class and name FindWindow matches, the stacking of top-level windows, the device-wide
// active, focus and capture windows, the registered message numbers and the screen's work area.
// Programs keep everything else about their windows themselves.
#pragma once

#include "host/protocol.h"
#include "user/z_order.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nemar::host {

struct HostWindow {
    std::uint32_t hwnd = 0;
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    std::uint32_t parent = 0;
    std::uint32_t owner = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int32_t rect[4] = {};
    std::string port;  // the owning thread's message port
    std::u16string className;
    std::u16string name;
    std::vector<std::uint32_t> children;  // top first
};

// Told of what the panel must show again: a screen area whose windows changed, and windows gone.
class WindowTableObserver {
public:
    virtual ~WindowTableObserver() = default;
    virtual void ScreenChanged(const std::int32_t (&screenRect)[4]) = 0;
    virtual void WindowRemoved(std::uint32_t hwnd) = 0;
};

class WindowTable {
public:
    void SetObserver(WindowTableObserver* observer) { m_observer = observer; }
    // A top-level window's screen rectangle and whether it shows (for the panel).
    bool ShowsOnScreen(const HostWindow& window) const;

    // A new window of the process; 0 when the parent is not a window of the same process.
    std::uint32_t Create(std::uint32_t processId, const WindowCreateRequest& request,
                         std::string port, std::u16string className, std::u16string name);
    // Changes by a process other than the window's owner are ignored.
    void Destroy(std::uint32_t processId, std::uint32_t hwnd);
    void SetState(std::uint32_t processId, const WindowStateRequest& request);
    void SetText(std::uint32_t processId, std::uint32_t hwnd, std::u16string name);
    void ProcessEnded(std::uint32_t processId);

    const HostWindow* Get(std::uint32_t hwnd) const;
    std::uint32_t Find(std::uint32_t parent, std::uint32_t after,
                       const std::optional<std::u16string>& className,
                       const std::optional<std::u16string>& name) const;
    // Top-level windows topmost first (parent 0), or a parent's children.
    std::vector<std::uint32_t> List(std::uint32_t parent) const;
    // The window to activate after the active one went: `preferred` (the gone window's owner)
    // when it can take it, else the topmost that can; 0 for none.
    std::uint32_t NextToActivate(std::uint32_t preferred) const;

    // 0 when the range of numbers is used up.
    std::uint32_t RegisterMessage(const std::u16string& name);

    // Returns the window before (set) or the current one.
    std::uint32_t InputWindow(InputWindowKind kind, bool set, std::uint32_t hwnd);
    // Sets it only while the current one is `expected`; returns the window before.
    std::uint32_t ReplaceInputWindow(InputWindowKind kind, std::uint32_t expected,
                                     std::uint32_t hwnd);

    ScreenReply Screen(bool set, const std::int32_t (&work)[4]);

private:
    std::uint32_t NewNumber();
    void NoteScreen(const HostWindow& window);
    void Remove(std::uint32_t hwnd);

    std::map<std::uint32_t, HostWindow> m_windows;
    user::ZOrder m_stacking;  // top-level windows
    std::uint32_t m_nextNumber = 0x10010;
    std::vector<std::u16string> m_messageNames;  // index + 0xC000
    std::uint32_t m_input[3] = {};               // by InputWindowKind
    ScreenReply m_screen{800, 480, {0, 0, 800, 480}};
    WindowTableObserver* m_observer = nullptr;
};

}  // namespace nemar::host
