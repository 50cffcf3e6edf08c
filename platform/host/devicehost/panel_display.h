// The device on the host's screen: an SDL2 window showing the live output's framebuffer at its
// size (the 800x480 panel, or the TV or HDMI picture while one of those is live), whose mouse
// is the touch screen and whose keyboard is the device's keyboard. It runs on a thread of its
// own (SDL wants its window's thread to pump its events); input comes back to devicehost's loop
// through an eventfd, and frames go out whenever the compositor's version moves.
#pragma once

#include "devicehost/panel_compositor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace nemar::host {

struct PanelEvent {
    enum class Kind { Pointer, Key, Quit } kind;
    std::uint32_t action = 0;  // pointer: a TouchPhase; key: 0 down, 1 up
    int x = 0;
    int y = 0;
    std::uint32_t virtualKey = 0;
};

class PanelDisplay {
public:
    // True when the host has a screen to open a window on (X11, Wayland, or an SDL video
    // driver named in SDL_VIDEODRIVER).
    static bool HostHasDisplay();

    explicit PanelDisplay(PanelCompositor& shown) : m_shown(&shown) {}
    ~PanelDisplay();
    PanelDisplay(const PanelDisplay&) = delete;
    PanelDisplay& operator=(const PanelDisplay&) = delete;

    // Opens the window; false when SDL cannot (the device then runs headless).
    bool Start();
    int EventFd() const { return m_eventFd; }
    std::vector<PanelEvent> TakeEvents();
    // A new frame is ready (wakes the display thread at once rather than at its next tick).
    void FrameChanged();
    // Shows another output's framebuffer from now on; it must outlive the display.
    void Show(PanelCompositor& shown);

private:
    void Run();
    void Push(const PanelEvent& event);

    std::atomic<PanelCompositor*> m_shown;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    int m_eventFd = -1;
    std::mutex m_lock;
    std::deque<PanelEvent> m_events;
    // Start waits until the thread has opened the window or failed.
    std::mutex m_startLock;
    std::condition_variable m_started;
    int m_startState = 0;  // 0 starting, 1 running, -1 failed
};

}  // namespace nemar::host
