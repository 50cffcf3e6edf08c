// MessageQueue: posted and sent messages, WM_QUIT, timers and the owner's wait.
#include "message_queue.h"

#include "host/host_objects.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <unordered_map>

NEMAR_TRACE_CHANNEL(user);

namespace nemar::user {
namespace {

// The device refuses a post once this many messages wait in a queue.
constexpr std::size_t kMaxPostedMessages = 10000;
// Timers of 0 ms fire as soon as the queue is idle, but no faster than this.
constexpr UINT kMinimumTimerMs = 1;

struct QueueRegistry {
    std::mutex lock;
    std::unordered_map<DWORD, std::weak_ptr<MessageQueue>> queues;
};

QueueRegistry& Registry() {
    static QueueRegistry* registry = new QueueRegistry;  // outlives threads ending after exit()
    return *registry;
}

// Ends the thread's queue when the thread ends.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    ~QueueHolder() {
        if (!queue)
            return;
        DWORD threadId = queue->ThreadId();
        queue->Shutdown();
        OnThreadQueueEnded(threadId);
        QueueRegistry& registry = Registry();
        std::lock_guard lock(registry.lock);
        registry.queues.erase(threadId);
    }
};

thread_local QueueHolder t_queue;

bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0)
        return true;
    if (first <= last)
        return message >= first && message <= last;
    return message >= first || message <= last;  // a reversed range takes what lies outside
}

}  // namespace

std::uint64_t MonotonicMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool MessageFilter::AcceptsMessage(UINT message) const {
    return InRange(message, first, last);
}

bool MessageFilter::AcceptsWindow(HWND hwnd) const {
    if (threadOnly)
        return hwnd == nullptr;
    if (anyWindow)
        return true;
    return std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

MessageQueue::MessageQueue(DWORD threadId) : m_threadId(threadId) {
    m_eventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (m_eventFd >= 0 && m_epollFd >= 0) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = m_eventFd;
        epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_eventFd, &ev);
    } else {
        NEMAR_ERR("thread %u: no descriptors for a message queue: %s", threadId,
                  std::strerror(errno));
    }
}

MessageQueue::~MessageQueue() {
    if (m_epollFd >= 0)
        close(m_epollFd);
    if (m_eventFd >= 0)
        close(m_eventFd);
}

DWORD MessageQueue::Post(const MSG& msg) {
    {
        std::lock_guard lock(m_lock);
        if (!Alive())
            return ERROR_INVALID_THREAD_ID;
        if (m_posted.size() >= kMaxPostedMessages)
            return ERROR_NOT_ENOUGH_QUOTA;
        m_posted.push_back(msg);
    }
    WakeOther();
    return 0;
}

bool MessageQueue::PushSent(const std::shared_ptr<SentMessage>& message) {
    bool accepted;
    {
        std::lock_guard lock(m_lock);
        accepted = Alive();
        if (accepted)
            m_sent.push_back(message);
    }
    if (!accepted) {
        int expected = SentMessage::Queued;
        if (message->state.compare_exchange_strong(expected, SentMessage::Taken))
            Complete(*message, 0);
        return false;
    }
    WakeOther();
    return true;
}

bool MessageQueue::Withdraw(SentMessage& message) {
    int expected = SentMessage::Queued;
    return message.state.compare_exchange_strong(expected, SentMessage::Withdrawn);
}

void MessageQueue::Complete(SentMessage& message, LRESULT result) {
    message.result = result;
    message.state.store(SentMessage::Done, std::memory_order_release);
    if (message.remoteReply)
        message.remoteReply(result);
    if (message.replyTo)
        message.replyTo->Wake();
}

void MessageQueue::WakeOther() {
    // The owner itself is awake, and every wait of its looks at the queue again once it returns
    // (a port's packets are read inside Wait): waking it would only cost it a read and a loop.
    if (GetCurrentThreadId() != m_threadId)
        Wake();
}

void MessageQueue::Wake() {
    if (m_eventFd < 0 || m_wakePending.exchange(true))
        return;
    std::uint64_t one = 1;
    // A full counter (EAGAIN) still wakes the reader; nothing else can fail here.
    [[maybe_unused]] ssize_t written = write(m_eventFd, &one, sizeof(one));
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    {
        std::lock_guard lock(m_lock);
        if (!hwnd) {
            // A thread timer: an id that names none of the thread's timers gets a fresh one.
            auto used = [&](UINT_PTR candidate) {
                return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) {
                    return !t.hwnd && t.id == candidate;
                });
            };
            if (id == 0 || !used(id)) {
                UINT_PTR fresh = m_nextThreadTimerId;
                while (fresh == 0 || used(fresh))
                    ++fresh;
                m_nextThreadTimerId = fresh + 1;
                id = fresh;
            }
        }
        UINT interval = std::max(elapseMs, kMinimumTimerMs);
        std::uint64_t due = MonotonicMs() + interval;
        auto it = std::find_if(m_timers.begin(), m_timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it != m_timers.end())
            *it = Timer{hwnd, id, interval, proc, due};
        else
            m_timers.push_back(Timer{hwnd, id, interval, proc, due});
    }
    Wake();  // the owner may be sleeping with a longer time-out
    return id;
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard lock(m_lock);
    auto before = m_timers.size();
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return m_timers.size() != before;
}

void MessageQueue::KillWindowTimers(HWND hwnd) {
    std::lock_guard lock(m_lock);
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::shared_ptr<SentMessage> MessageQueue::TakeSent() {
    std::lock_guard lock(m_lock);
    while (!m_sent.empty()) {
        auto message = std::move(m_sent.front());
        m_sent.pop_front();
        int expected = SentMessage::Queued;
        if (message->state.compare_exchange_strong(expected, SentMessage::Taken))
            return message;
        // Withdrawn by a sender that timed out: never delivered.
    }
    return nullptr;
}

bool MessageQueue::TakePosted(const MessageFilter& filter, bool remove, MSG* out) {
    std::lock_guard lock(m_lock);
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!filter.Accepts(*it))
            continue;
        *out = *it;
        if (remove)
            m_posted.erase(it);
        return true;
    }
    return false;
}

void MessageQueue::PostQuit(int exitCode) {
    std::lock_guard lock(m_lock);
    m_quit = true;
    m_quitCode = exitCode;
}

bool MessageQueue::TakeQuit(bool remove, int* exitCode) {
    std::lock_guard lock(m_lock);
    if (!m_quit)
        return false;
    *exitCode = m_quitCode;
    if (remove)
        m_quit = false;
    return true;
}

bool MessageQueue::TakeTimer(const MessageFilter& filter, bool remove, std::uint64_t nowMs,
                             MSG* out) {
    if (!filter.AcceptsMessage(WM_TIMER))
        return false;
    std::lock_guard lock(m_lock);
    // The timer due longest ago goes first, so a fast timer cannot starve a slow one.
    Timer* chosen = nullptr;
    for (Timer& t : m_timers) {
        if (t.dueMs > nowMs || !filter.AcceptsWindow(t.hwnd))
            continue;
        if (!chosen || t.dueMs < chosen->dueMs)
            chosen = &t;
    }
    if (!chosen)
        return false;
    *out = MSG{chosen->hwnd, WM_TIMER, chosen->id, reinterpret_cast<LPARAM>(chosen->proc),
               static_cast<DWORD>(nowMs), {}};
    // Periods that passed unseen fold into this one WM_TIMER, as on the device.
    if (remove)
        chosen->dueMs = nowMs + chosen->intervalMs;
    return true;
}

std::optional<std::uint64_t> MessageQueue::NextTimerDelay(std::uint64_t nowMs) const {
    std::lock_guard lock(m_lock);
    std::optional<std::uint64_t> delay;
    for (const Timer& t : m_timers) {
        std::uint64_t d = t.dueMs > nowMs ? t.dueMs - nowMs : 0;
        if (!delay || d < *delay)
            delay = d;
    }
    return delay;
}

void MessageQueue::Wait(int timeoutMs) {
    if (m_epollFd < 0)
        return;
    epoll_event events[8];
    int count = epoll_wait(m_epollFd, events, 8, timeoutMs);
    for (int i = 0; i < count; ++i) {
        int fd = events[i].data.fd;
        if (fd == m_eventFd) {
            std::uint64_t value;
            [[maybe_unused]] ssize_t got = read(m_eventFd, &value, sizeof(value));
            // Only after the read: cleared before it, a Wake in between would leave the flag set
            // with nothing to read, and later Wakes would write nothing. A Wake between the
            // read and this store is seen by the caller, which looks at the queue after Wait.
            m_wakePending.store(false);
            continue;
        }
        auto it = std::find_if(m_sources.begin(), m_sources.end(),
                               [fd](const auto& s) { return s.first == fd; });
        if (it != m_sources.end()) {
            auto handler = it->second;  // the handler may remove its own source
            handler();
        }
    }
}

DWORD MessageQueue::Status() const {
    std::lock_guard lock(m_lock);
    DWORD status = 0;
    if (!m_posted.empty())
        status |= QS_POSTMESSAGE;
    if (!m_sent.empty())
        status |= QS_SENDMESSAGE;
    std::uint64_t now = MonotonicMs();
    for (const Timer& t : m_timers)
        if (t.dueMs <= now)
            status |= QS_TIMER;
    return status;
}

bool MessageQueue::AddWaitSource(int fd, std::function<void()> onReadable) {
    if (m_epollFd < 0)
        return false;
    // A descriptor number can come back for a new socket once the old one is closed (which also
    // took it out of the epoll set): the new source replaces whatever was left under it.
    std::erase_if(m_sources, [fd](const auto& s) { return s.first == fd; });
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &ev) != 0 &&
        (errno != EEXIST || epoll_ctl(m_epollFd, EPOLL_CTL_MOD, fd, &ev) != 0))
        return false;
    m_sources.emplace_back(fd, std::move(onReadable));
    return true;
}

void MessageQueue::RemoveWaitSource(int fd) {
    if (m_epollFd >= 0)
        epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    std::erase_if(m_sources, [fd](const auto& s) { return s.first == fd; });
}

void MessageQueue::Shutdown() {
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(m_lock);
        m_alive.store(false, std::memory_order_release);
        pending.swap(m_sent);
        m_posted.clear();
        m_timers.clear();
    }
    // Senders still waiting get 0, as they would from a window that no longer exists.
    for (auto& message : pending) {
        int expected = SentMessage::Queued;
        if (message->state.compare_exchange_strong(expected, SentMessage::Taken))
            Complete(*message, 0);
    }
    m_port.reset();
}

std::shared_ptr<MessageQueue> CurrentQueue() {
    // The thread's devicehost connection is opened before its queue exists, so the queue ends
    // first when the thread ends and can still tell devicehost that its windows are gone.
    thread_local bool hostFirst = false;
    if (!hostFirst) {
        hostFirst = true;
        host::HostAvailable();
    }
    if (t_queue.queue)
        return t_queue.queue;
    try {
        DWORD threadId = GetCurrentThreadId();
        auto queue = std::make_shared<MessageQueue>(threadId);
        {
            QueueRegistry& registry = Registry();
            std::lock_guard lock(registry.lock);
            registry.queues[threadId] = queue;
        }
        t_queue.queue = queue;
        return queue;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId) {
    QueueRegistry& registry = Registry();
    std::lock_guard lock(registry.lock);
    auto it = registry.queues.find(threadId);
    if (it == registry.queues.end())
        return nullptr;
    auto queue = it->second.lock();
    return queue && queue->Alive() ? queue : nullptr;
}

}  // namespace nemar::user
