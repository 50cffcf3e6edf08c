// The shell's two watcher threads. The device-watch thread reads the key driver ("BTN1:")
// about every 100 ms and carries out what DeviceWatchStep decides; the power-notification
// thread waits on a power-manager queue for the "useridle" transition and turns it into the
// power-off key event. Both leave their loops when asked to stop; stopping waits for them
// (bounded) while answering the messages they send to this thread, and each thread closes the
// handles it opened itself.
//
// A thread touches the shell (the WatchHost and the state record) only inside a lease it takes
// for that moment; driver reads (the key status, and the panel, USB client and power status
// the step asks for) and sleeps happen outside it. A stop that runs out of time lets the thread
// go: it waits until the thread is outside its lease, then cuts the thread off from the host,
// so a thread held in a driver longer than the bound ends on its own later without touching a
// shell that has gone. No lease is held while a thread waits for the shell window to answer a
// message; the volume pop-up's hide and step run inside it (a stop waits for them), every
// other device action outside.
#pragma once

#include "watchers/device_watch_step.h"
#include "shell_state.h"

#include <windows.h>

#include <memory>

// What the threads need of the shell: the state record, the step's questions about the shell,
// and the carrying out of its actions. The step's questions to drivers (panel, USB client,
// power status) are asked by the thread itself, outside its lease.
class WatchHost {
public:
    virtual ~WatchHost() = default;
    // The shell's state record the step reads and updates.
    virtual NM_ShellState& State() = 0;
    virtual bool ImageViewerRunning() = 0;
    // 0 follows the earphone jack, 1 speaker only, 2 earphone only.
    virtual DWORD AudioOutMode() = 0;
    // The window the threads send their waited-for messages to.
    virtual HWND ShellWindow() = 0;
    // Runs on the device-watch thread for the actions that need the shell: posts to the shell
    // window and the volume pop-up's hide and step. The thread carries out the others itself.
    virtual void Execute(const WatchAction& action) = 0;
    // The power manager's idle transition (runs on the power-notification thread): what comes
    // before the power-off key event, which the thread then sends to ShellWindow().
    virtual void OnUserIdle() = 0;
};

// True for a power notification (POWER_BROADCAST) of bytes bytes that names the "useridle"
// system power state, in any case.
bool IsUserIdleNotification(const BYTE* message, DWORD bytes);

class DeviceWatcher {
public:
    // host must outlive the watcher; after Stop (or the destructor) no thread touches it.
    explicit DeviceWatcher(WatchHost& host);
    ~DeviceWatcher();
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    // Clears the stop request and starts whichever thread does not run.
    void Start();
    void StartDeviceWatch();
    void StartPowerNotify();
    // Asks both threads to stop and waits up to boundMs for both to end, answering messages
    // sent to the calling thread meanwhile. True when both ended; otherwise the threads still
    // running are let go and can no longer reach the host.
    bool Stop(DWORD boundMs);
    // Asks both to stop and waits up to boundMs for the device-watch thread only (suspend: the
    // power-notification thread may be the one waiting for this thread's answer); lets the
    // device-watch thread go when it did not end.
    bool StopDeviceWatch(DWORD boundMs);
    // Asks the threads to stop without waiting (entering USB storage mode).
    void RequestStop();

    bool DeviceWatchRunning() const;
    bool PowerNotifyRunning() const;

    // Watcher threads of this process that have not ended yet, counting those let go.
    static int LiveThreads();

    // One started thread's tie to the host; the thread holds it too.
    struct Link;

private:
    // Starts a thread for the slot unless its thread still runs (then it just goes on).
    void StartThread(std::shared_ptr<Link>& slot, LPTHREAD_START_ROUTINE routine, int priority);
    // Waits up to boundMs for the slot's thread to end; lets it go when it does not.
    bool WaitOrLetGo(std::shared_ptr<Link>& slot, DWORD boundMs);

    WatchHost& m_host;
    std::shared_ptr<Link> m_watch;
    std::shared_ptr<Link> m_notify;
};
