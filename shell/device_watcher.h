// The shell's two watcher threads. The device-watch thread reads the key driver ("BTN1:")
// about every 100 ms and carries out what DeviceWatchStep decides; the power-notification
// thread waits on a power-manager queue for the "useridle" transition and turns it into the
// power-off key event. Both leave their loops when asked to stop; stopping waits for them
// (bounded) while answering the messages they send to this thread, and each thread closes the
// handles it opened itself.
#pragma once

#include "device_watch_step.h"

#include <windows.h>

#include <atomic>
#include <memory>

// What the threads need of the shell: the step's queries and the carrying out of its actions.
class WatchHost : public WatchQueries {
public:
    // Runs on the device-watch thread.
    virtual void Execute(const WatchAction& action) = 0;
    // The power manager's idle transition (runs on the power-notification thread).
    virtual void OnUserIdle() = 0;
};

// True for a power notification (POWER_BROADCAST) of bytes bytes that names the "useridle"
// system power state, in any case.
bool IsUserIdleNotification(const BYTE* message, DWORD bytes);

class DeviceWatcher {
public:
    // host must outlive the threads (Stop joins them).
    explicit DeviceWatcher(WatchHost& host);
    ~DeviceWatcher();
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    // Clears the stop request and starts whichever thread does not run.
    void Start();
    void StartDeviceWatch();
    void StartPowerNotify();
    // Asks both threads to stop and waits up to boundMs for both to end, answering messages
    // sent to the calling thread meanwhile. True when both ended.
    bool Stop(DWORD boundMs);
    // Asks both to stop and waits up to boundMs for the device-watch thread only (suspend: the
    // power-notification thread may be the one waiting for this thread's answer).
    bool StopDeviceWatch(DWORD boundMs);
    // Asks the threads to stop without waiting (entering USB storage mode).
    void RequestStop();

    bool DeviceWatchRunning() const;
    bool PowerNotifyRunning() const;

    // What both threads share with the controller; the threads hold it too, so it stays while
    // a thread that did not end in time still runs.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
