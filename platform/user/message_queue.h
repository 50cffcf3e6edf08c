// A thread's message queue: the messages posted to it, the messages other threads and programs
// sent it and wait for, WM_QUIT, and its timers. Created on a thread's first call that needs it.
//
// Any thread may post, send or set timers; only the owner takes messages out. The owner sleeps in
// Wait on an epoll set that holds the queue's eventfd (woken by other threads of the process)
// and any further sources added with AddWaitSource (sockets that bring messages from other
// programs). A send moves Queued -> Taken (the owner started it) -> Done (answered), or
// Queued -> Withdrawn (the sender gave up first, so the message is never delivered).
#pragma once

#include <winuser.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace nemar::user {

class MessageQueue;

struct SentMessage {
    enum State : int { Queued, Taken, Done, Withdrawn };

    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<MessageQueue> replyTo;     // the waiting sender; null when nobody waits
    std::function<void(LRESULT)> remoteReply;  // answers a sender in another program
    std::atomic<int> state{Queued};
    LRESULT result = 0;
    std::shared_ptr<void> marshalled;  // copies of the data a message from another program
                                       // points to, kept until it is answered
    bool gone = false;                 // answered for a window that no longer exists
};

// Which messages GetMessage/PeekMessage take.
struct MessageFilter {
    bool anyWindow = true;      // hwnd NULL: every message of the thread
    bool threadOnly = false;    // hwnd -1: only messages posted to the thread (hwnd NULL)
    std::vector<HWND> windows;  // the filter window and its descendants
    UINT first = 0;
    UINT last = 0;

    bool AcceptsMessage(UINT message) const;
    bool AcceptsWindow(HWND hwnd) const;
    bool Accepts(const MSG& msg) const {
        return AcceptsWindow(msg.hwnd) && AcceptsMessage(msg.message);
    }
};

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    DWORD ThreadId() const { return m_threadId; }
    bool Alive() const { return m_alive.load(std::memory_order_acquire); }

    // --- any thread
    // 0, ERROR_NOT_ENOUGH_QUOTA (10000 messages wait already) or ERROR_INVALID_THREAD_ID (the
    // thread has ended).
    DWORD Post(const MSG& msg);
    // False when the thread has ended (the message is then answered with 0).
    bool PushSent(const std::shared_ptr<SentMessage>& message);
    // The sender gives up: true when the message had not been taken (it never will be now).
    static bool Withdraw(SentMessage& message);
    // The owner answers a send: records the result and wakes the sender.
    static void Complete(SentMessage& message, LRESULT result);
    void Wake();

    // Timers. SetTimer returns the id (a new one when hwnd is NULL), 0 when out of ids.
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillWindowTimers(HWND hwnd);

    // --- the owner thread only
    std::shared_ptr<SentMessage> TakeSent();
    bool TakePosted(const MessageFilter& filter, bool remove, MSG* out);
    void PostQuit(int exitCode);
    bool TakeQuit(bool remove, int* exitCode);
    bool TakeTimer(const MessageFilter& filter, bool remove, std::uint64_t nowMs, MSG* out);
    // Milliseconds until the next timer is due (0 = due now), or nullopt without timers.
    std::optional<std::uint64_t> NextTimerDelay(std::uint64_t nowMs) const;
    // Sleeps until woken, a wait source is readable, or timeoutMs passes (-1 = no limit).
    void Wait(int timeoutMs);
    DWORD Status() const;  // QS_ bits of what waits now (posted, sent, timers due)

    // A further source of messages, watched while the owner waits; onReadable runs on the owner
    // thread inside Wait.
    bool AddWaitSource(int fd, std::function<void()> onReadable);
    void RemoveWaitSource(int fd);
    // Readable whenever Wait(0) would have something to do (for poll() beside other fds).
    int PollFd() const { return m_epollFd; }

    // The thread's message port (message_port_receive.cpp), kept with the queue and let go at
    // Shutdown, after the sends still waiting have been answered.
    void AttachPort(std::shared_ptr<void> port) { m_port = std::move(port); }
    const std::shared_ptr<void>& Port() const { return m_port; }

    // The thread is ending: later posts fail, pending and later sends are answered with 0.
    void Shutdown();

private:
    void WakeOther();  // Wake, unless the caller is the owner

    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT intervalMs;
        TIMERPROC proc;
        std::uint64_t dueMs;
    };

    const DWORD m_threadId;
    std::atomic<bool> m_alive{true};
    mutable std::mutex m_lock;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    bool m_quit = false;
    int m_quitCode = 0;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 1;
    int m_eventFd = -1;
    // Set by the Wake that wrote the eventfd, cleared by the Wait that read it: while it is set,
    // the owner is already due to wake, so a burst of posts costs one write rather than one each.
    std::atomic<bool> m_wakePending{false};
    int m_epollFd = -1;
    std::vector<std::pair<int, std::function<void()>>> m_sources;  // owner thread only
    std::shared_ptr<void> m_port;                                  // owner thread only
};

// Milliseconds of the host's monotonic clock: the time base of timers and message times.
std::uint64_t MonotonicMs();

// The calling thread's queue, made on first use; null only when the host refuses the memory
// or descriptors.
std::shared_ptr<MessageQueue> CurrentQueue();
// The queue of a thread of this process, or null when that thread has none (or has ended).
std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId);

// Called on the owner thread when a thread with a queue ends, after the queue stopped taking
// messages: the window system drops the thread's windows.
void OnThreadQueueEnded(DWORD threadId);

}  // namespace nemar::user
