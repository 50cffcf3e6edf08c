// devicehost: the process that plays the device itself for the programs of one root. It listens
// on <root>/run/devicehost.sock and serves each connection's requests (protocol.h) from one
// thread with an epoll loop: the process table, the named objects and the waits on them. A
// client that crashes only closes its connections; devicehost keeps running.
//
// The executable (main.cpp) runs one HostServer; the test fixture runs one on a thread of the
// test process.
#pragma once

#include "devicehost/backlight_service.h"
#include "devicehost/debug_log.h"
#include "devicehost/object_table.h"
#include "devicehost/panel.h"
#include "devicehost/power_manager.h"
#include "devicehost/power_switch.h"
#include "devicehost/process_table.h"
#include "devicehost/session.h"
#include "devicehost/simulated_device.h"
#include "devicehost/user_notifications.h"
#include "devicehost/window_table.h"

#include <windef.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace nemar::host {

class HostServer {
public:
    explicit HostServer(std::string root);
    ~HostServer();
    HostServer(const HostServer&) = delete;
    HostServer& operator=(const HostServer&) = delete;

    // Creates <root>/run and listens on the socket there. ERROR_FILENAME_EXCED_RANGE when the
    // socket path is too long for the host, ERROR_ALREADY_EXISTS when another devicehost
    // answers on it, ERROR_CANNOT_MAKE for other failures.
    DWORD Listen();
    // Serves until RequestStop; removes the socket on the way out.
    void Run();
    // Safe from any thread and from a signal handler.
    void RequestStop();

    const std::string& Root() const { return m_root; }
    const std::string& SocketPath() const { return m_socketPath; }
    std::uint32_t Pid() const;

    ObjectTable& Objects() { return m_objects; }
    ProcessTable& Processes() { return m_processes; }
    DebugLog& Log() { return m_log; }
    SimulatedDevice& Device() { return m_device; }
    PowerManager& Power() { return m_power; }
    BacklightService& Backlight() { return m_backlight; }
    PowerSwitch& Switch() { return m_switch; }
    UserNotifications& Alarms() { return m_alarms; }

    // Starts a program of the device (CreateProcess, an alarm): 0 or the error of
    // LaunchProgram; the new process's entry in *entry when asked for.
    DWORD StartProgram(std::u16string_view devicePath, std::u16string_view commandLine,
                       std::uint32_t parentPid, ProcessEntry** entry = nullptr);

    // The program the device runs at boot ("\\Windows\\bootkick.exe"): started by Boot() and
    // again whenever the device boots after a power-off. None by default (tests start what
    // they need themselves).
    void SetBootProgram(std::u16string devicePath);
    // Starts the boot program, when there is one; 0 or the error of StartProgram.
    DWORD Boot();

    // Input reached the device (a touch, a key of the panel's window): the power manager's
    // activity timer and the backlight's time-out start again, and a backlight the time-out
    // switched off comes back on. Nothing while the hold switch locks the input.
    void UserInput();
    // A hardware key was pressed (BTN1:): the timers start again as for input, but the
    // backlight is left to the program that reads the key (the shell toggles the panel with
    // the power key, and lights it for the volume keys itself). Nothing while the hold switch
    // is on.
    void KeyInput();
    // True while the hold switch locks the keys and the touch screen.
    bool InputLocked();

    // Ends the device: the loop stops once the replies queued so far are sent, and the programs
    // devicehost started are told to end (SIGTERM), as they are whenever the loop stops.
    void StopDevice();
    WindowTable& Windows() { return m_windows; }
    Panel& ThePanel() { return m_panel; }
    // The drivers' state may have moved the picture to another output (after every driver
    // call and hardware control).
    void OutputsChanged();

    // Shows the panel in an SDL window when the host has a screen; false when it stays headless.
    // Closing the window ends the device. Call after Listen, before Run.
    bool OpenPanelWindow();

    // Starts watching a process's pidfd; devicehost ends its entry when it becomes readable.
    void WatchProcess(const ProcessEntry& entry);

private:
    struct Watch {
        std::function<void(std::uint32_t events)> onEvent;
    };

    void AddWatch(int fd, std::uint32_t events, std::function<void(std::uint32_t)> onEvent);
    void RemoveWatch(int fd);
    void Accept();
    void OnSessionEvent(std::uint64_t id, std::uint32_t events);
    void ReadSession(Session& session);
    void ProcessInput(Session& session);
    bool ProcessMessage(Session& session, std::uint32_t code, std::span<const std::byte> body);
    void FlushSession(Session& session);
    void CloseSession(std::uint64_t id);
    void OnProcessEnded(std::uint32_t pid);
    void EndProcessWindows(std::uint32_t pid);
    void UpdateOutputInterest();
    void EndPrograms();
    int NextTimeoutMs() const;
    void CountInput(bool lightsBacklight);

    std::string m_root;
    std::string m_socketPath;
    int m_listenFd = -1;
    int m_epollFd = -1;
    int m_stopFd = -1;
    std::uint64_t m_nextSessionId = 1;
    std::map<std::uint64_t, std::unique_ptr<Session>> m_sessions;
    std::map<int, Watch> m_watches;
    std::map<int, bool> m_wantsOutput;  // session fds registered for EPOLLOUT
    ObjectTable m_objects;
    ProcessTable m_processes;
    DebugLog m_log;
    SimulatedDevice m_device;
    PowerManager m_power;
    BacklightService m_backlight;
    PowerSwitch m_switch;
    UserNotifications m_alarms;
    WindowTable m_windows;
    Panel m_panel{m_windows};  // after m_windows: it observes the table
    std::u16string m_bootProgram;
};

}  // namespace nemar::host
