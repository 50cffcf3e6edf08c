// devicehost's kernel objects, references and pending waits (see object_table.h).
#include "devicehost/object_table.h"

#include <nemar/utf.h>
#include <synchapi.h>
#include <winerror.h>

#include <algorithm>
#include <cassert>

namespace nemar::host {

namespace {

// The largest message a queue takes: far above the power manager's few hundred bytes, and
// small enough that a hostile size costs nothing.
constexpr std::uint32_t kMaxQueueMessageBytes = 64 * 1024;
// The messages a queue created without a limit holds at most.
constexpr std::size_t kMaxUnlimitedQueueMessages = 1024;

// Keeps shared kernel objects behind per-process ids and ends waits on them as their state
// changes. CreateNamed and CreateQueue hand out ids through AddReference, and an id works only for
// the process it was given to. A call that may make an object signalled runs RetryWaits, which
// tests the pending waits with TrySatisfy: IsSignalled looks, Consume takes. A wait that cannot
// end at once stays in m_waits until a state change, CancelWait, ExpireWaits or ConnectionClosed
// removes it; all but the last report through m_waitDone. Nothing here locks, so calls must not
// overlap.
HostObjectKind KindOf(std::uint32_t kind) {
    return static_cast<HostObjectKind>(kind);
}

// A range test, so it holds only while the named kinds are consecutive numbers that agree with
// HostObjectKind, to which KindOf casts unchecked. It keeps processes and message queues from
// being created by name.
bool ValidNamedKind(std::uint32_t kind) {
    return kind >= static_cast<std::uint32_t>(NamedKind::Event) &&
           kind <= static_cast<std::uint32_t>(NamedKind::Semaphore);
}

// Changes nothing, so TrySatisfy can test a whole set before it takes from any object.
bool IsSignalled(const HostObject& object, std::uint64_t connection) {
    switch (object.kind) {
        case HostObjectKind::Event:
        case HostObjectKind::Process:
            return object.signalled;
        case HostObjectKind::Mutex:
            // The owner finds its own mutex signalled, so a nested wait succeeds at once instead
            // of blocking on itself.
            return object.owner == 0 || object.owner == connection;
        case HostObjectKind::Semaphore:
            return object.count > 0;
        case HostObjectKind::MessageQueue:
            return !object.messages.empty();
    }
    return false;
}

// Takes the signal for the connection; true when it was an abandoned mutex.
bool Consume(HostObject& object, std::uint64_t connection) {
    switch (object.kind) {
        case HostObjectKind::Event:
            // A manual-reset event stays set and ends further waits too; an auto-reset one is used
            // up by this waiter.
            if (!object.manualReset)
                object.signalled = false;
            return false;
        case HostObjectKind::Mutex: {
            bool abandoned = object.abandoned;
            // Cleared by the first acquisition: one waiter learns of the abandonment, later ones
            // get an ordinary result.
            object.abandoned = false;
            if (object.owner == connection) {
                ++object.recursion;
            } else {
                object.owner = connection;
                object.recursion = 1;
            }
            return abandoned;
        }
        case HostObjectKind::Semaphore:
            // Must follow a true IsSignalled, or the count would go below zero.
            --object.count;
            return false;
        case HostObjectKind::Process:
        case HostObjectKind::MessageQueue:  // reading takes the message, not the wait
            return false;
    }
    return false;
}

std::shared_ptr<HostObject> MakeNamed(const CreateNamedObjectRequest& request,
                                      std::u16string key, std::uint64_t connection) {
    auto object = std::make_shared<HostObject>();
    object->kind = KindOf(request.kind);
    object->key = std::move(key);
    switch (object->kind) {
        case HostObjectKind::Event:
            object->manualReset = request.manualReset != 0;
            object->signalled = request.initialState != 0;
            break;
        case HostObjectKind::Mutex:
            // A mutex created as owned starts at recursion 1, so its creator frees it with one
            // release.
            if (request.initialState != 0) {
                object->owner = connection;
                object->recursion = 1;
            }
            break;
        case HostObjectKind::Semaphore:
            object->count = request.initialCount;
            object->maximum = request.maximumCount;
            break;
        case HostObjectKind::Process:
        case HostObjectKind::MessageQueue:
            break;
    }
    return object;
}

}  // namespace

ObjectTable::ObjectTable(WaitDone waitDone) : m_waitDone(std::move(waitDone)) {}

ObjectTable::Created ObjectTable::CreateNamed(std::uint32_t pid, std::uint64_t connection,
                                              const CreateNamedObjectRequest& request,
                                              std::u16string_view name) {
    Created created;
    if (!ValidNamedKind(request.kind) || name.empty()) {
        created.error = ERROR_INVALID_PARAMETER;
        return created;
    }
    // The limit counts UTF-16 units and includes MAX_PATH itself: 260 units pass, 261 are refused.
    if (name.size() > MAX_PATH) {
        created.error = ERROR_FILENAME_EXCED_RANGE;
        return created;
    }
    // The counts matter only when a semaphore may be created, so an open skips them. A create is
    // checked even if the name turns out to exist.
    if (KindOf(request.kind) == HostObjectKind::Semaphore && request.openOnly == 0 &&
        (request.maximumCount <= 0 || request.initialCount < 0 ||
         request.initialCount > request.maximumCount)) {
        created.error = ERROR_INVALID_PARAMETER;
        return created;
    }
    std::u16string key = FoldCase(name);
    std::shared_ptr<HostObject> object;
    // m_names holds weak pointers, so a name does not keep its object alive. A dead entry is
    // removed when the name is next asked for, and the name then counts as unused.
    if (auto it = m_names.find(key); it != m_names.end()) {
        object = it->second.lock();
        if (!object)
            m_names.erase(it);
    }
    if (object) {
        // One namespace for the three kinds: a name in use by another kind is refused.
        if (object->kind != KindOf(request.kind)) {
            created.error = ERROR_INVALID_HANDLE;
            return created;
        }
        // The existing object is left as it is: the request's initial state and counts are
        // ignored, so a create that asks for ownership of an existing mutex does not get it.
        created.existed = true;
    } else if (request.openOnly != 0) {
        created.error = ERROR_FILE_NOT_FOUND;
        return created;
    } else {
        object = MakeNamed(request, key, connection);
        m_names[key] = object;
    }
    // Opening the same name twice gives two ids, and each needs its own Close.
    created.id = AddReference(pid, std::move(object));
    return created;
}

ObjectTable::Created ObjectTable::CreateQueue(std::uint32_t pid, std::uint32_t maxMessages,
                                              std::uint32_t maxMessageBytes) {
    Created created;
    if (maxMessageBytes == 0 || maxMessageBytes > kMaxQueueMessageBytes) {
        created.error = ERROR_INVALID_PARAMETER;
        return created;
    }
    auto queue = std::make_shared<HostObject>();
    queue->kind = HostObjectKind::MessageQueue;
    queue->maxMessages = maxMessages;
    queue->maxMessageBytes = maxMessageBytes;
    created.id = AddReference(pid, std::move(queue));
    return created;
}

DWORD ObjectTable::ReadQueue(std::uint32_t pid, std::uint32_t id, std::uint32_t bufferBytes,
                             std::vector<std::byte>* message) {
    auto queue = Find(pid, id);
    if (!queue || queue->kind != HostObjectKind::MessageQueue)
        return ERROR_INVALID_HANDLE;
    if (queue->messages.empty())
        return ERROR_TIMEOUT;
    // The size is checked before anything moves, so a reader can come back for the same message
    // with a larger buffer.
    if (queue->messages.front().size() > bufferBytes)
        return ERROR_INSUFFICIENT_BUFFER;
    *message = std::move(queue->messages.front());
    // Removes the element whose contents were just moved out. No wait is retried, since taking a
    // message cannot make anything signalled.
    queue->messages.pop_front();
    return 0;
}

bool ObjectTable::PostToQueue(HostObject& queue, std::span<const std::byte> message) {
    assert(queue.kind == HostObjectKind::MessageQueue);
    // Without a limit the queue still stops somewhere: a reader that never reads must not
    // grow devicehost without bound.
    std::size_t limit = queue.maxMessages ? queue.maxMessages : kMaxUnlimitedQueueMessages;
    if (message.size() > queue.maxMessageBytes || queue.messages.size() >= limit)
        return false;
    queue.messages.emplace_back(message.begin(), message.end());
    // A wait does not take the message, so one post can end several waits on this queue. The
    // readers that come too late find it empty and get ERROR_TIMEOUT from ReadQueue.
    RetryWaits();
    return true;
}

void ObjectTable::EventSignalled(HostObject& event) {
    // Unnamed objects have an empty key and are not reported to the observer.
    if (m_eventObserver && !event.key.empty())
        m_eventObserver(event);
}

std::uint32_t ObjectTable::AddReference(std::uint32_t pid, std::shared_ptr<HostObject> object) {
    // Skips 0, so no reference has id 0, and skips ids still held once the counter has wrapped
    // round.
    while (m_nextId == 0 || m_references.count(m_nextId))
        ++m_nextId;
    std::uint32_t id = m_nextId++;
    m_references.emplace(id, Reference{std::move(object), pid});
    return id;
}

std::shared_ptr<HostObject> ObjectTable::Find(std::uint32_t pid, std::uint32_t id) const {
    auto it = m_references.find(id);
    // Another process's id looks the same as an unknown one, so a caller cannot tell that it
    // exists.
    if (it == m_references.end() || it->second.pid != pid)
        return nullptr;
    return it->second.object;
}

DWORD ObjectTable::Close(std::uint32_t pid, std::uint32_t id) {
    auto it = m_references.find(id);
    if (it == m_references.end() || it->second.pid != pid)
        return ERROR_INVALID_HANDLE;
    // Closing does not release a mutex: while something else keeps it alive, its owner stays until
    // it releases the mutex or its connection closes.
    m_references.erase(it);
    return 0;
}

DWORD ObjectTable::SignalEvent(std::uint32_t pid, std::uint32_t id, EventOp op) {
    auto object = Find(pid, id);
    if (!object || object->kind != HostObjectKind::Event)
        return ERROR_INVALID_HANDLE;
    switch (op) {
        case EventOp::Set:
            object->signalled = true;
            // Pending waits come before the observer. For an auto-reset event a waiter may already
            // have taken the signal when the observer runs.
            RetryWaits();
            EventSignalled(*object);
            break;
        case EventOp::Reset:
            object->signalled = false;
            break;
        case EventOp::Pulse:
            // Releases the threads waiting now (the first able to take it, for an auto-reset
            // event), then leaves the event reset.
            object->signalled = true;
            RetryWaits();
            EventSignalled(*object);
            // The reset comes after the observer, which can thus still see the pulse if no waiter
            // took it.
            object->signalled = false;
            break;
        default:
            return ERROR_INVALID_PARAMETER;
    }
    return 0;
}

DWORD ObjectTable::ReleaseMutex(std::uint32_t pid, std::uint64_t connection, std::uint32_t id) {
    auto object = Find(pid, id);
    if (!object || object->kind != HostObjectKind::Mutex)
        return ERROR_INVALID_HANDLE;
    // A free mutex has owner 0, so the recursion test also refuses a connection numbered 0 and
    // keeps the unsigned count from wrapping.
    if (object->owner != connection || object->recursion == 0)
        return ERROR_NOT_OWNER;
    // Releases must match acquisitions: after three nested waits the first two releases only count
    // down, and the third frees the mutex and lets waiters try.
    if (--object->recursion == 0) {
        object->owner = 0;
        RetryWaits();
    }
    return 0;
}

DWORD ObjectTable::ReleaseSemaphore(std::uint32_t pid, std::uint32_t id, std::int32_t count,
                                    std::int32_t* previous) {
    auto object = Find(pid, id);
    if (!object || object->kind != HostObjectKind::Semaphore)
        return ERROR_INVALID_HANDLE;
    if (count <= 0)
        return ERROR_INVALID_PARAMETER;
    // Compared as a difference: count + object->count could overflow.
    if (count > object->maximum - object->count)
        return ERROR_TOO_MANY_POSTS;
    *previous = object->count;
    // With maximum 10 and count 8, releasing 3 is refused because only 2 fit; releasing 2 reports
    // 8 as previous and fills it. Waiters take from the count afterwards, so previous does not
    // reflect them.
    object->count += count;
    RetryWaits();
    return 0;
}

std::optional<std::uint32_t> ObjectTable::TrySatisfy(
    const std::vector<std::shared_ptr<HostObject>>& objects, bool waitAll,
    std::uint64_t connection) {
    if (!waitAll) {
        // The lowest index wins, and only that object is taken. If object 0 is not signalled and
        // object 1 is an abandoned mutex, the result is WAIT_ABANDONED_0 + 1.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (IsSignalled(*objects[i], connection)) {
                bool abandoned = Consume(*objects[i], connection);
                return static_cast<std::uint32_t>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) +
                                                  i);
            }
        }
        return std::nullopt;
    }
    // A separate pass before anything is taken: a wait for all that cannot finish must leave the
    // signals for others.
    for (const auto& object : objects) {
        if (!IsSignalled(*object, connection))
            return std::nullopt;
    }
    std::uint32_t result = WAIT_OBJECT_0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Consume runs for every object, even after an abandoned mutex is found; the result names
        // the first such mutex.
        if (Consume(*objects[i], connection) && result == WAIT_OBJECT_0)
            result = static_cast<std::uint32_t>(WAIT_ABANDONED_0 + i);
    }
    return result;
}

std::optional<std::uint32_t> ObjectTable::Wait(std::uint32_t pid, std::uint64_t connection,
                                               std::span<const std::uint32_t> ids, bool waitAll,
                                               DWORD timeoutMs, DWORD* error) {
    *error = 0;
    if (ids.empty() || ids.size() > MAXIMUM_WAIT_OBJECTS) {
        *error = ERROR_INVALID_PARAMETER;
        return WAIT_FAILED;
    }
    // CancelWait and m_waitDone identify a wait by its connection alone, so a second one could not
    // be told apart.
    if (std::any_of(m_waits.begin(), m_waits.end(),
                    [&](const PendingWait& w) { return w.connection == connection; })) {
        *error = ERROR_BUSY;  // a client never sends a second wait before the first ends
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<HostObject>> objects;
    for (std::uint32_t id : ids) {
        auto object = Find(pid, id);
        if (!object) {
            *error = ERROR_INVALID_HANDLE;
            return WAIT_FAILED;
        }
        // Compares objects, not ids, since two ids can name one object. Taken twice, a semaphore
        // with count 1 would pass the test and end at -1.
        if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
            *error = ERROR_INVALID_PARAMETER;
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    // Tried before the timeout is looked at, so a zero timeout is a poll that still takes a signal
    // that is there.
    if (auto result = TrySatisfy(objects, waitAll, connection))
        return result;
    if (timeoutMs == 0)
        return WAIT_TIMEOUT;
    // The wait shares ownership of its objects, so they survive if their ids are closed meanwhile.
    // Without a deadline it lasts until it is satisfied, cancelled or its connection closes.
    PendingWait wait{connection, std::move(objects), waitAll, std::nullopt};
    if (timeoutMs != INFINITE)
        wait.deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    m_waits.push_back(std::move(wait));
    return std::nullopt;
}

void ObjectTable::CancelWait(std::uint64_t connection) {
    auto it = std::find_if(m_waits.begin(), m_waits.end(),
                           [&](const PendingWait& w) { return w.connection == connection; });
    if (it == m_waits.end())
        return;
    // Nothing was taken for a wait still pending, so there are no signals to give back.
    m_waits.erase(it);
    m_waitDone(connection, WAIT_TIMEOUT);
}

void ObjectTable::RetryWaits() {
    // A satisfied wait can free nothing for the others (it only takes signals), so one pass in
    // arrival order is enough.
    for (auto it = m_waits.begin(); it != m_waits.end();) {
        if (auto result = TrySatisfy(it->objects, it->waitAll, it->connection)) {
            std::uint64_t connection = it->connection;
            // Erased before the callback, so the connection no longer has a pending wait when its
            // result is reported.
            it = m_waits.erase(it);
            m_waitDone(connection, *result);
        } else {
            ++it;
        }
    }
}

// Frees the mutexes without waking anyone; the caller must run RetryWaits afterwards.
void ObjectTable::ReleaseMutexesOf(std::uint64_t connection) {
    for (auto& [id, reference] : m_references) {
        HostObject& object = *reference.object;
        if (object.kind == HostObjectKind::Mutex && object.owner == connection) {
            object.owner = 0;
            object.recursion = 0;
            object.abandoned = true;
        }
    }
    // Mutexes still waited on but no longer referenced (their holders closed them).
    for (auto& wait : m_waits) {
        for (auto& object : wait.objects) {
            // A mutex already freed through its reference has owner 0 by now and is not matched
            // again.
            if (object->kind == HostObjectKind::Mutex && object->owner == connection) {
                object->owner = 0;
                object->recursion = 0;
                object->abandoned = true;
            }
        }
    }
}

void ObjectTable::ConnectionClosed(std::uint64_t connection) {
    // Goes first, so that the closing connection cannot be handed one of its own mutexes and no
    // result is reported for it. The retry comes last, when the mutexes are free for other
    // waiters.
    m_waits.remove_if([&](const PendingWait& w) { return w.connection == connection; });
    ReleaseMutexesOf(connection);
    RetryWaits();
}

void ObjectTable::ProcessEnded(std::uint32_t pid) {
    // Drops only the references. Waits and mutexes belong to connections and end in
    // ConnectionClosed.
    std::erase_if(m_references, [pid](const auto& entry) { return entry.second.pid == pid; });
}

std::optional<ObjectTable::Clock::time_point> ObjectTable::NextDeadline() const {
    std::optional<Clock::time_point> next;
    for (const auto& wait : m_waits) {
        // Waits without a deadline are passed over; if no wait has one, the result is empty.
        if (wait.deadline && (!next || *wait.deadline < *next))
            next = wait.deadline;
    }
    return next;
}

void ObjectTable::ExpireWaits(Clock::time_point now) {
    for (auto it = m_waits.begin(); it != m_waits.end();) {
        // A deadline equal to now has expired, so waking exactly at NextDeadline ends that wait
        // instead of finding nothing to do.
        if (it->deadline && *it->deadline <= now) {
            std::uint64_t connection = it->connection;
            it = m_waits.erase(it);
            m_waitDone(connection, WAIT_TIMEOUT);
        } else {
            ++it;
        }
    }
}

}  // namespace nemar::host
