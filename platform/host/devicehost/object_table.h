// devicehost's kernel objects: named events, mutexes and semaphores, and the objects that stand
// for processes, with the references processes hold to them and the waits threads have pending.
//
// A reference (one per create or open, the id a client's handle carries) belongs to one
// process; the object lives until its last reference is closed or its holder ends, and its name
// is free again then. A mutex is owned by a connection (one thread of a client), so it is
// abandoned when that connection closes. Waits are kept in arrival order and retried after
// every state change; the first waiter that can be satisfied takes the signal, as the device's
// kernel does.
//
// Message queues (CreateMsgQueue) are objects of the table too, so that a wait on a queue's
// handle is a wait like any other: a queue is signalled while it holds a message.
#pragma once

#include "host/host_objects.h"
#include "host/protocol.h"

#include <windef.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nemar::host {

enum class HostObjectKind : std::uint32_t {
    Event = 1,
    Mutex = 2,
    Semaphore = 3,
    Process = 4,
    MessageQueue = 5,
};

struct HostObject {
    HostObjectKind kind;
    std::u16string key;  // case-folded name; empty for unnamed objects and processes

    bool manualReset = false;  // events
    bool signalled = false;    // events; processes once ended
    std::uint64_t owner = 0;   // mutexes: owning connection, 0 when free
    std::uint32_t recursion = 0;
    bool abandoned = false;
    std::int32_t count = 0;    // semaphores
    std::int32_t maximum = 0;
    std::uint32_t pid = 0;       // processes
    std::uint32_t exitCode = 0;  // processes: STILL_ACTIVE until ended
    std::deque<std::vector<std::byte>> messages;  // message queues, oldest first
    std::uint32_t maxMessages = 0;                 // message queues: 0 for no limit
    std::uint32_t maxMessageBytes = 0;
};

class ObjectTable {
public:
    using Clock = std::chrono::steady_clock;
    // Called when a pending wait ends, to send its reply to the connection.
    using WaitDone = std::function<void(std::uint64_t connection, std::uint32_t result)>;

    explicit ObjectTable(WaitDone waitDone);

    struct Created {
        DWORD error = 0;
        std::uint32_t id = 0;
        bool existed = false;
    };
    Created CreateNamed(std::uint32_t pid, std::uint64_t connection,
                        const CreateNamedObjectRequest& request, std::u16string_view name);

    // A new message queue, read through the reference returned (see CreateMsgQueue).
    Created CreateQueue(std::uint32_t pid, std::uint32_t maxMessages,
                        std::uint32_t maxMessageBytes);
    // Takes the oldest message of a queue the process holds: ERROR_TIMEOUT when it is empty,
    // ERROR_INSUFFICIENT_BUFFER (the message stays) when it is longer than bufferBytes.
    DWORD ReadQueue(std::uint32_t pid, std::uint32_t id, std::uint32_t bufferBytes,
                    std::vector<std::byte>* message);
    // Adds a message to a queue and wakes its readers; false when the queue is full or the
    // message too long for it (the message is dropped, as a writer that does not wait drops it).
    bool PostToQueue(HostObject& queue, std::span<const std::byte> message);

    // Called after SetEvent or PulseEvent on a named event, with its case-folded name; the
    // observer may take the signal (reset the event), as a service thread waiting on it would.
    using EventObserver = std::function<void(HostObject& event)>;
    void SetEventObserver(EventObserver observer) { m_eventObserver = std::move(observer); }

    // A new reference of process `pid` to an object (the process objects use this).
    std::uint32_t AddReference(std::uint32_t pid, std::shared_ptr<HostObject> object);
    // The object of a reference the process holds, or null.
    std::shared_ptr<HostObject> Find(std::uint32_t pid, std::uint32_t id) const;

    DWORD Close(std::uint32_t pid, std::uint32_t id);
    DWORD SignalEvent(std::uint32_t pid, std::uint32_t id, EventOp op);
    DWORD ReleaseMutex(std::uint32_t pid, std::uint64_t connection, std::uint32_t id);
    DWORD ReleaseSemaphore(std::uint32_t pid, std::uint32_t id, std::int32_t count,
                           std::int32_t* previous);

    // Starts a wait: the result when it ends at once (or *error and WAIT_FAILED), else nullopt
    // and WaitDone reports the result later. One wait per connection at a time.
    std::optional<std::uint32_t> Wait(std::uint32_t pid, std::uint64_t connection,
                                      std::span<const std::uint32_t> ids, bool waitAll,
                                      DWORD timeoutMs, DWORD* error);
    // Ends the connection's pending wait with WAIT_TIMEOUT; nothing when none is pending.
    void CancelWait(std::uint64_t connection);

    // A connection closed: its pending wait is dropped and its mutexes are abandoned.
    void ConnectionClosed(std::uint64_t connection);
    // A process ended: the references it held are closed.
    void ProcessEnded(std::uint32_t pid);
    // Something waited on changed outside the table (a process object ended).
    void StateChanged() { RetryWaits(); }

    // When the earliest pending wait times out, if any does.
    std::optional<Clock::time_point> NextDeadline() const;
    // Ends the waits whose time is up with WAIT_TIMEOUT.
    void ExpireWaits(Clock::time_point now);

    std::size_t ReferenceCount() const { return m_references.size(); }
    std::size_t PendingWaitCount() const { return m_waits.size(); }

private:
    struct Reference {
        std::shared_ptr<HostObject> object;
        std::uint32_t pid;
    };
    struct PendingWait {
        std::uint64_t connection;
        std::vector<std::shared_ptr<HostObject>> objects;
        bool waitAll;
        std::optional<Clock::time_point> deadline;
    };

    std::optional<std::uint32_t> TrySatisfy(const std::vector<std::shared_ptr<HostObject>>& objects,
                                            bool waitAll, std::uint64_t connection);
    void RetryWaits();
    void ReleaseMutexesOf(std::uint64_t connection);

    void EventSignalled(HostObject& event);

    WaitDone m_waitDone;
    EventObserver m_eventObserver;
    std::uint32_t m_nextId = 1;
    std::map<std::uint32_t, Reference> m_references;
    std::map<std::u16string, std::weak_ptr<HostObject>> m_names;
    std::list<PendingWait> m_waits;  // in arrival order
};

}  // namespace nemar::host
