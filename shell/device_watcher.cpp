// The device-watch and power-notification threads.
#include "device_watcher.h"

#include "device/driver_codes.h"

#include <msgqueue.h>
#include <pm.h>

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <string>

struct DeviceWatcher::Shared {
    explicit Shared(WatchHost& h) : host(h) {}
    WatchHost& host;
    std::atomic<bool> stop{false};
    std::atomic<bool> watchRunning{false};
    std::atomic<bool> notifyRunning{false};
};

namespace {

using Shared = DeviceWatcher::Shared;

constexpr int kAboveNormalPriority = 2;

// The thread's own reference to the shared part, handed over through CreateThread.
struct ThreadStart {
    std::shared_ptr<Shared> shared;
};

bool ReadKeyStatus(HANDLE keys, KeyStatus* status) {
    BYTE record[kKeyStatusSize] = {};
    DWORD returned = 0;
    // The driver takes the same buffer as input and output.
    if (!DeviceIoControl(keys, IOCTL_BUTTON_READ, record, sizeof record, record, sizeof record,
                         &returned, nullptr))
        return false;
    status->key = record[0];
    status->bits = record[2];
    return true;
}

// Carries the actions out in order; after a stop request nothing more reaches the shell.
void Carry(Shared& shared, const std::vector<WatchAction>& actions) {
    for (const WatchAction& action : actions) {
        if (action.kind == WatchActionKind::kSleep) {
            Sleep(static_cast<DWORD>(action.wParam));
            continue;
        }
        if (shared.stop.load())
            return;
        shared.host.Execute(action);
    }
}

DWORD WINAPI DeviceWatchThread(LPVOID parameter) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    Shared& shared = *start->shared;
    HANDLE keys =
        CreateFileW(u"BTN1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (keys != INVALID_HANDLE_VALUE) {
        WatchCounters counters;
        while (!shared.stop.load()) {
            KeyStatus status;
            bool read = ReadKeyStatus(keys, &status);
            // The state record and the model are read anew each cycle: the record goes away
            // only after the threads have been stopped.
            NM_ShellState* state = g_shellState;
            DWORD model = state ? state->modelId : 0;
            std::vector<WatchAction> actions =
                DeviceWatchStep(read ? &status : nullptr, state, counters, model, shared.host);
            bool fullCycle = read && state && !state->usbStorageAttached && !state->powerKeyHeld;
            Carry(shared, actions);
            if (fullCycle && !shared.stop.load())
                Carry(shared, BatteryStep(*state, counters, shared.host));
        }
        CloseHandle(keys);
    } else {
        NKDbgPrintfW(u"DeviceWatchThread: BTN1: INVALID_HANDLE_VALUE.\r\n");
    }
    shared.watchRunning.store(false);
    return 0;
}

}  // namespace

bool IsUserIdleNotification(const BYTE* message, DWORD bytes) {
    if (bytes < 16)
        return false;
    const auto* broadcast = reinterpret_cast<const POWER_BROADCAST*>(message);
    // The name's length in bytes comes with the message; never read past what was received.
    size_t room = (bytes - offsetof(POWER_BROADCAST, SystemPowerState)) / sizeof(WCHAR);
    size_t length = std::min<size_t>(broadcast->Length / sizeof(WCHAR), room);
    std::u16string name(broadcast->SystemPowerState, length);
    while (!name.empty() && name.back() == u'\0')
        name.pop_back();
    static constexpr char16_t kUserIdle[] = u"useridle";
    if (name.size() != 8)
        return false;
    for (size_t i = 0; i < 8; ++i)
        if (std::towlower(name[i]) != kUserIdle[i])
            return false;
    return true;
}

namespace {

DWORD WINAPI PowerNotifyThread(LPVOID parameter) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    Shared& shared = *start->shared;
    MSGQUEUEOPTIONS options{};
    options.dwSize = sizeof options;
    options.dwFlags = 0;
    options.dwMaxMessages = 3;
    options.cbMaxMessage = 276;
    options.bReadAccess = TRUE;
    HANDLE queue = CreateMsgQueue(nullptr, &options);
    HANDLE notifications = queue ? RequestPowerNotifications(queue, PBT_TRANSITION) : nullptr;
    if (notifications) {
        alignas(POWER_BROADCAST) BYTE message[828];
        while (!shared.stop.load()) {
            if (WaitForSingleObject(queue, 100) != WAIT_OBJECT_0)
                continue;
            DWORD bytes = 0;
            DWORD flags = 0;
            if (!ReadMsgQueue(queue, message, sizeof message, &bytes, 10, &flags))
                continue;
            if (IsUserIdleNotification(message, bytes) && !shared.stop.load())
                shared.host.OnUserIdle();
        }
        StopPowerNotifications(notifications);
    }
    if (queue)
        CloseMsgQueue(queue);
    shared.notifyRunning.store(false);
    return 0;
}

// Starts a thread unless its flag says one runs. The thread clears the flag as it ends; its
// handle is not kept (the flag is what the controller waits on).
void StartThread(const std::shared_ptr<Shared>& shared, std::atomic<bool>& running,
                 LPTHREAD_START_ROUTINE routine, int priority) {
    if (running.exchange(true))
        return;
    auto* start = new ThreadStart{shared};
    HANDLE thread = CreateThread(nullptr, 0, routine, start, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        delete start;
        running.store(false);
        return;
    }
    if (priority >= 0)
        SetThreadPriority(thread, priority);
    ResumeThread(thread);
    CloseHandle(thread);
}

}  // namespace

DeviceWatcher::DeviceWatcher(WatchHost& host) : m_shared(std::make_shared<Shared>(host)) {}

DeviceWatcher::~DeviceWatcher() {
    Stop(2000);
}

void DeviceWatcher::Start() {
    m_shared->stop.store(false);
    StartDeviceWatch();
    StartPowerNotify();
}

void DeviceWatcher::StartDeviceWatch() {
    StartThread(m_shared, m_shared->watchRunning, DeviceWatchThread, kAboveNormalPriority);
}

void DeviceWatcher::StartPowerNotify() {
    StartThread(m_shared, m_shared->notifyRunning, PowerNotifyThread, -1);
}

void DeviceWatcher::RequestStop() {
    m_shared->stop.store(true);
}

namespace {

// Waits until ended() holds, at most boundMs.
template <class Ended>
bool WaitAnswering(DWORD boundMs, Ended ended) {
    DWORD start = GetTickCount();
    for (;;) {
        if (ended())
            return true;
        if (GetTickCount() - start >= boundMs) {
            NKDbgPrintfW(u"DeviceWatcher: a watcher thread did not end in %u ms\r\n", boundMs);
            return false;
        }
        // A thread may be waiting for this thread to answer a message it sent.
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(5);
    }
}

}  // namespace

bool DeviceWatcher::Stop(DWORD boundMs) {
    RequestStop();
    return WaitAnswering(boundMs, [this] {
        return !m_shared->watchRunning.load() && !m_shared->notifyRunning.load();
    });
}

bool DeviceWatcher::StopDeviceWatch(DWORD boundMs) {
    RequestStop();
    return WaitAnswering(boundMs, [this] { return !m_shared->watchRunning.load(); });
}

bool DeviceWatcher::DeviceWatchRunning() const {
    return m_shared->watchRunning.load();
}

bool DeviceWatcher::PowerNotifyRunning() const {
    return m_shared->notifyRunning.load();
}
