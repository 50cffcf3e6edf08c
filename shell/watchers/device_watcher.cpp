// The device-watch and power-notification threads.
#include "watchers/device_watcher.h"

#include "auto_off_timeouts.h"
#include "programs/launcher.h"
#include "programs/program_table.h"
#include "shell_messages.h"

#include "device/device_drivers.h"
#include "device/message_box.h"
#include "device/usb_function.h"

#include <msgqueue.h>
#include <nemar/driver_contract.h>
#include <pm.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cwctype>
#include <mutex>
#include <string>
#include <type_traits>

namespace {
std::atomic<int> g_liveThreads{0};
}  // namespace

struct DeviceWatcher::Link {
    explicit Link(WatchHost& h) : host(&h) {}
    // Held while the thread is inside the host, and while either side decides whether the
    // thread goes on; never while the thread waits on a driver, a sleep or the shell window.
    std::mutex lock;
    WatchHost* host;  // null once the watcher has let the thread go
    std::atomic<bool> stop{false};
    std::atomic<bool> running{true};
};

namespace {

using Link = DeviceWatcher::Link;

constexpr int kAboveNormalPriority = 2;
// The key event the power manager's idle transition becomes: the power-off binding.
constexpr WPARAM kKeyPowerOffEvent = 16;

// The thread's own reference to its link, handed over through CreateThread.
struct ThreadStart {
    std::shared_ptr<Link> link;
};

// The host for as long as the lease lives, or none once a stop was asked for or the thread
// was let go.
class HostLease {
public:
    explicit HostLease(Link& link) : m_link(link), m_guard(link.lock) { Look(); }
    explicit operator bool() const { return m_host != nullptr; }
    WatchHost* operator->() const { return m_host; }

    // Gives the lease up for a driver call and takes it again; the host may be gone after.
    void Pause() {
        m_host = nullptr;
        m_guard.unlock();
    }
    void Resume() {
        m_guard.lock();
        Look();
    }

private:
    void Look() { m_host = m_link.stop.load() ? nullptr : m_link.host; }

    Link& m_link;
    std::unique_lock<std::mutex> m_guard;
    WatchHost* m_host = nullptr;
};

// Thrown out of a step whose thread was stopped or let go while it waited on a driver: the
// step must not go on with a state record that may have gone.
struct LeaseLost {};

// The step's questions: those about the shell go to the host inside the lease, those to a
// driver are asked with the lease given up for the call.
class LeasedQueries : public WatchQueries {
public:
    explicit LeasedQueries(HostLease& lease) : m_lease(lease) {}

    bool ImageViewerRunning() override { return m_lease->ImageViewerRunning(); }
    DWORD AudioOutMode() override { return m_lease->AudioOutMode(); }
    bool PanelOn() override {
        return OutsideLease([] { return NM_GetLCDStatus() != FALSE; });
    }
    std::u16string UsbClientName() override {
        return OutsideLease([] { return NM_GetUSBClientName(); });
    }
    bool PowerStatus(SYSTEM_POWER_STATUS_EX* status) override {
        return OutsideLease([status] { return GetSystemPowerStatusEx(status, FALSE) != FALSE; });
    }

private:
    template <class Call>
    std::invoke_result_t<Call> OutsideLease(Call call) {
        m_lease.Pause();
        auto result = call();
        m_lease.Resume();
        if (!m_lease)
            throw LeaseLost{};
        return result;
    }

    HostLease& m_lease;
};

// At the top of each loop: false (and the thread counts as ended) once it is to stop. Decided
// under the lock so that a Start that finds the thread running can rely on it going on.
bool KeepRunning(Link& link) {
    std::lock_guard<std::mutex> guard(link.lock);
    if (link.stop.load() || !link.host) {
        link.running.store(false);
        return false;
    }
    return true;
}

// A thread that cannot start its loop counts as ended at once.
void EndWithoutLoop(Link& link) {
    std::lock_guard<std::mutex> guard(link.lock);
    link.running.store(false);
}

bool ReadKeyStatus(HANDLE keys, KeyStatus* status) {
    BYTE record[kKeyStatusSize] = {};
    DWORD returned = 0;
    // The driver takes the same buffer as input and output.
    if (!DeviceIoControl(keys, IOCTL_BUTTON_READ, record, sizeof record, record, sizeof record,
                         &returned, nullptr))
        return false;
    status->key = record[kKeyStatusKeyAt];
    status->bits = record[kKeyStatusBitsAt];
    return true;
}

// Whether an action needs the shell itself (its window or its volume pop-up).
bool NeedsHost(WatchActionKind kind) {
    return kind == WatchActionKind::kPostShell || kind == WatchActionKind::kHideVolume ||
           kind == WatchActionKind::kStepVolume;
}

// What the thread does itself, outside its lease: the device calls, and the message the shell
// window must answer before the thread goes on.
void CarryOutside(const WatchAction& action, HWND shell) {
    switch (action.kind) {
        case WatchActionKind::kSendShell:
            SendMessageW(shell, action.message, action.wParam, action.lParam);
            break;
        case WatchActionKind::kPostVideoPlayer:
            PostToWindow(GetProgram(Program::kVideo).windowClass, nullptr, action.message,
                         action.wParam, action.lParam);
            break;
        case WatchActionKind::kPanelOn:
            NM_SetLCDOn();
            break;
        case WatchActionKind::kPanelOff:
            NM_SetLCDOff();
            break;
        case WatchActionKind::kCloseMessageBox:
            CloseOpenMsgBox();
            break;
        case WatchActionKind::kSignalActivity:
            SignalUserActivity();
            break;
        case WatchActionKind::kTrace:
            NKDbgPrintfW(u"%s", action.text);
            break;
        case WatchActionKind::kPostShell:
        case WatchActionKind::kHideVolume:
        case WatchActionKind::kStepVolume:
        case WatchActionKind::kSleep:
            break;
    }
}

// Carries the actions out in order; after a stop request (or once let go) nothing more is done.
void Carry(Link& link, const std::vector<WatchAction>& actions) {
    for (const WatchAction& action : actions) {
        if (action.kind == WatchActionKind::kSleep) {
            Sleep(static_cast<DWORD>(action.wParam));
            continue;
        }
        HWND shell = nullptr;
        {
            HostLease host(link);
            if (!host)
                return;
            if (NeedsHost(action.kind)) {
                host->Execute(action);
                continue;
            }
            shell = host->ShellWindow();
        }
        CarryOutside(action, shell);
    }
}

// One cycle's decisions, taken inside the lease: the host's state record and the model are
// read anew each cycle (the record goes away only after the threads were stopped or let go).
bool DecideCycle(Link& link, const KeyStatus* status, WatchCounters& counters,
                 std::vector<WatchAction>* actions) {
    HostLease host(link);
    if (!host)
        return false;
    LeasedQueries queries(host);
    try {
        NM_ShellState& state = host->State();
        *actions = DeviceWatchStep(status, &state, counters, state.modelId, queries);
        return status && !state.usbStorageAttached && !state.powerKeyHeld;
    } catch (const LeaseLost&) {
        actions->clear();
        return false;
    }
}

std::vector<WatchAction> DecideBattery(Link& link, WatchCounters& counters) {
    HostLease host(link);
    if (!host)
        return {};
    LeasedQueries queries(host);
    try {
        return BatteryStep(host->State(), counters, queries);
    } catch (const LeaseLost&) {
        return {};
    }
}

DWORD WINAPI DeviceWatchThread(LPVOID parameter) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    Link& link = *start->link;
    HANDLE keys =
        CreateFileW(u"BTN1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (keys != INVALID_HANDLE_VALUE) {
        WatchCounters counters;
        while (KeepRunning(link)) {
            KeyStatus status;
            bool read = ReadKeyStatus(keys, &status);
            std::vector<WatchAction> actions;
            bool fullCycle = DecideCycle(link, read ? &status : nullptr, counters, &actions);
            Carry(link, actions);
            if (fullCycle)
                Carry(link, DecideBattery(link, counters));
        }
        CloseHandle(keys);
    } else {
        NKDbgPrintfW(u"DeviceWatchThread: BTN1: INVALID_HANDLE_VALUE.\r\n");
        EndWithoutLoop(link);
    }
    g_liveThreads.fetch_sub(1);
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
    Link& link = *start->link;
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
        while (KeepRunning(link)) {
            if (WaitForSingleObject(queue, 100) != WAIT_OBJECT_0)
                continue;
            DWORD bytes = 0;
            DWORD flags = 0;
            if (!ReadMsgQueue(queue, message, sizeof message, &bytes, 10, &flags))
                continue;
            if (!IsUserIdleNotification(message, bytes))
                continue;
            HWND shell = nullptr;
            {
                HostLease host(link);
                if (!host)
                    continue;
                host->OnUserIdle();
                shell = host->ShellWindow();
            }
            // Sent, so that this thread waits until the shell has handled the power-off.
            SendMessageW(shell, WM_MAIN_COMMAND, MAIN_CMD_KEY, kKeyPowerOffEvent);
        }
        StopPowerNotifications(notifications);
    } else {
        EndWithoutLoop(link);
    }
    if (queue)
        CloseMsgQueue(queue);
    g_liveThreads.fetch_sub(1);
    return 0;
}

// Waits until ended() holds, at most boundMs, answering messages sent to this thread: a
// thread may be waiting for this thread to answer a message it sent.
template <class Ended>
bool WaitAnswering(DWORD boundMs, Ended ended) {
    DWORD start = GetTickCount();
    for (;;) {
        if (ended())
            return true;
        if (GetTickCount() - start >= boundMs)
            return false;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(5);
    }
}

bool Ended(const std::shared_ptr<Link>& link) {
    return !link || !link->running.load();
}

// Cuts a thread that did not end in time off from the host. Waits (answering messages) until
// the thread is outside its lease: from then on it only finishes its driver call or sleep and
// ends without reaching the host.
void LetGo(Link& link) {
    std::unique_lock<std::mutex> guard(link.lock, std::defer_lock);
    WaitAnswering(INFINITE, [&] { return guard.try_lock(); });
    link.host = nullptr;
}

}  // namespace

DeviceWatcher::DeviceWatcher(WatchHost& host) : m_host(host) {}

DeviceWatcher::~DeviceWatcher() {
    Stop(2000);
}

int DeviceWatcher::LiveThreads() {
    return g_liveThreads.load();
}

void DeviceWatcher::Start() {
    StartDeviceWatch();
    StartPowerNotify();
}

void DeviceWatcher::StartDeviceWatch() {
    StartThread(m_watch, DeviceWatchThread, kAboveNormalPriority);
}

void DeviceWatcher::StartPowerNotify() {
    StartThread(m_notify, PowerNotifyThread, -1);
}

void DeviceWatcher::StartThread(std::shared_ptr<Link>& slot, LPTHREAD_START_ROUTINE routine,
                                int priority) {
    if (slot) {
        std::lock_guard<std::mutex> guard(slot->lock);
        if (slot->running.load()) {
            slot->stop.store(false);  // still in its loop: it goes on
            return;
        }
    }
    slot = std::make_shared<Link>(m_host);
    auto* start = new ThreadStart{slot};
    g_liveThreads.fetch_add(1);
    HANDLE thread = CreateThread(nullptr, 0, routine, start, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        delete start;
        g_liveThreads.fetch_sub(1);
        slot.reset();
        return;
    }
    if (priority >= 0)
        SetThreadPriority(thread, priority);
    ResumeThread(thread);
    CloseHandle(thread);  // the link's flag, not the handle, tells whether it runs
}

void DeviceWatcher::RequestStop() {
    for (const std::shared_ptr<Link>& link : {m_watch, m_notify})
        if (link)
            link->stop.store(true);
}

bool DeviceWatcher::WaitOrLetGo(std::shared_ptr<Link>& slot, DWORD boundMs) {
    if (WaitAnswering(boundMs, [&] { return Ended(slot); })) {
        slot.reset();
        return true;
    }
    NKDbgPrintfW(u"DeviceWatcher: a watcher thread did not end in %u ms; it is let go\r\n",
                 boundMs);
    LetGo(*slot);
    slot.reset();
    return false;
}

bool DeviceWatcher::Stop(DWORD boundMs) {
    RequestStop();
    DWORD start = GetTickCount();
    bool watchEnded = WaitOrLetGo(m_watch, boundMs);
    DWORD spent = GetTickCount() - start;
    bool notifyEnded = WaitOrLetGo(m_notify, spent < boundMs ? boundMs - spent : 0);
    return watchEnded && notifyEnded;
}

bool DeviceWatcher::StopDeviceWatch(DWORD boundMs) {
    RequestStop();
    return WaitOrLetGo(m_watch, boundMs);
}

bool DeviceWatcher::DeviceWatchRunning() const {
    return !Ended(m_watch);
}

bool DeviceWatcher::PowerNotifyRunning() const {
    return !Ended(m_notify);
}
