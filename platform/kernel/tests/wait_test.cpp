// WaitForSingleObject and WaitForMultipleObjects: which index a wait-any reports, time-outs,
// wait-all, objects of other areas through the generic waiting protocol, and refused calls.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <memory>
#include <vector>

namespace nemar::kernel::testing {
namespace {

// Checks the two wait calls by polling with a zero time-out where the state is already settled,
// and with a Worker thread where a wait must really block. In the blocking tests the main thread
// first calls WaitForWaiters, then signals, so the signal reaches a thread that is already
// waiting. The thread's result is read back as its exit code. Follow-up polls then show which
// objects a wait took and which it left alone.
TEST(Wait, WaitAnyReportsTheLowestSignalledIndexAndTakesOnlyThatObject) {
    struct Case {
        const char* name;
        bool signalled[3];
        DWORD expected;
    };
    const Case kCases[] = {
        {"none", {false, false, false}, WAIT_TIMEOUT},
        {"first", {true, false, false}, WAIT_OBJECT_0},
        {"last", {false, false, true}, WAIT_OBJECT_0 + 2},
        {"middle and last", {false, true, true}, WAIT_OBJECT_0 + 1},
        {"all", {true, true, true}, WAIT_OBJECT_0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        UniqueHandle events[3] = {
            UniqueHandle(CreateEventW(nullptr, FALSE, c.signalled[0], nullptr)),
            UniqueHandle(CreateEventW(nullptr, FALSE, c.signalled[1], nullptr)),
            UniqueHandle(CreateEventW(nullptr, FALSE, c.signalled[2], nullptr))};
        HANDLE handles[] = {events[0].get(), events[1].get(), events[2].get()};
        // A zero time-out makes this a poll: it reports the state the events were created with and
        // does not block.
        DWORD result = WaitForMultipleObjects(3, handles, FALSE, 0);
        EXPECT_EQ(result, c.expected);
        // Auto-reset events: the one reported was taken, the others keep their state.
        for (DWORD i = 0; i < 3; ++i) {
            // For "middle and last" the result is WAIT_OBJECT_0 + 1, so object 1 must now time out
            // while object 2 is still signalled. For "none" the result is WAIT_TIMEOUT, which
            // matches no index, and every object is expected to time out.
            bool stillSignalled = c.signalled[i] && result != WAIT_OBJECT_0 + i;
            EXPECT_EQ(WaitForSingleObject(handles[i], 0),
                      stillSignalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT)
                << "object " << i;
        }
    }
}

TEST(Wait, TimeOutsOnUnsignalledAndSignalledObjects) {
    struct Case {
        DWORD timeoutMs;
        BOOL signalled;
        DWORD expected;
    };
    // The signalled rows must succeed whatever the time-out, down to a zero one. The INFINITE row
    // is only used with a signalled event, since nothing else would end that wait.
    const Case kCases[] = {
        {0, FALSE, WAIT_TIMEOUT}, {1, FALSE, WAIT_TIMEOUT},    {100, FALSE, WAIT_TIMEOUT},
        {0, TRUE, WAIT_OBJECT_0}, {2000, TRUE, WAIT_OBJECT_0}, {INFINITE, TRUE, WAIT_OBJECT_0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.timeoutMs << (c.signalled ? " signalled" : ""));
        UniqueHandle event(CreateEventW(nullptr, TRUE, c.signalled, nullptr));
        EXPECT_EQ(WaitForSingleObject(event.get(), c.timeoutMs), c.expected);
    }
}

TEST(Wait, OneWaitOverThreadEventMutexAndSemaphore) {
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    UniqueHandle semaphore(CreateSemaphoreW(nullptr, 0, 1, nullptr));
    UniqueHandle finish(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The worker never releases the mutex, so its end leaves the mutex abandoned.
    Worker worker([&] {
        WaitForSingleObject(mutex.get(), INFINITE);  // holds the mutex while it runs
        return WaitForSingleObject(finish.get(), kLongMs);
    });
    // The worker takes the mutex before it waits on finish, so once it is seen waiting here the
    // mutex is certainly owned and the poll below can expect a time-out.
    ASSERT_TRUE(WaitForWaiters(finish.get(), 1));
    HANDLE handles[] = {worker.handle(), event.get(), mutex.get(), semaphore.get()};
    EXPECT_EQ(WaitForMultipleObjects(4, handles, FALSE, 0), WAIT_TIMEOUT);
    ReleaseSemaphore(semaphore.get(), 1, nullptr);
    // This wait takes the semaphore's only count, so the semaphore is unsignalled again for the
    // next wait.
    EXPECT_EQ(WaitForMultipleObjects(4, handles, FALSE, 0), WAIT_OBJECT_0 + 3);
    SetEvent(event.get());
    EXPECT_EQ(WaitForMultipleObjects(4, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
    // The event is manual-reset and the wait did not clear it. Left set, it could end the last
    // wait with index 1 before the thread has finished.
    ResetEvent(event.get());
    SetEvent(finish.get());
    // The thread's end signals its handle (index 0) and abandons the mutex (index 2).
    EXPECT_EQ(WaitForMultipleObjects(4, handles, FALSE, kLongMs), WAIT_OBJECT_0);
    // The wait above took only index 0, so the abandoned state is still there to be reported. This
    // wait also makes the calling thread the owner, which is why it can release the mutex.
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_ABANDONED_0);
    ReleaseMutex(mutex.get());
}

TEST(Wait, WaitAllEndsWhenEveryObjectIsSignalledAndTakesThemAll) {
    UniqueHandle first(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    UniqueHandle second(CreateSemaphoreW(nullptr, 0, 2, nullptr));
    HANDLE handles[] = {first.get(), second.get()};
    SetEvent(first.get());
    // The event is set but the semaphore's count is 0, so the wait-all must fail without consuming
    // the event.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_OBJECT_0);  // not taken by the failed wait
    // The check above took the auto-reset event, so it has to be set again for the worker.
    SetEvent(first.get());
    Worker worker([&] { return WaitForMultipleObjects(2, handles, TRUE, kLongMs); });
    ASSERT_TRUE(WaitForWaiters(second.get(), 1));
    // Two counts are released although the wait-all takes one: the second shows at the end that no
    // more than one was consumed.
    ReleaseSemaphore(second.get(), 2, nullptr);
    ASSERT_TRUE(worker.Join());
    DWORD result = 0;
    GetExitCodeThread(worker.handle(), &result);
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_OBJECT_0);  // one count left
}

TEST(Wait, RefusedCalls) {
    UniqueHandle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(closed);
    // The object is put into the handle table directly, so the handle is valid and only the kind
    // of object can make the wait fail.
    HANDLE notWaitable = InsertHandle(std::make_shared<KernelObject>(ObjectKind::Other));
    // One handle more than the limit. The same array with a count of MAXIMUM_WAIT_OBJECTS serves
    // as the accepted case at the end.
    std::vector<HANDLE> tooMany(MAXIMUM_WAIT_OBJECTS + 1, event.get());
    HANDLE twice[] = {event.get(), event.get()};
    // The first handle is signalled, so the refusal shows that the closed one is noticed even
    // though index 0 could already satisfy a wait-any.
    HANDLE withClosed[] = {event.get(), closed};
    HANDLE withNotWaitable[] = {notWaitable};
    struct Case {
        const char* name;
        DWORD count;
        const HANDLE* handles;
        BOOL waitAll;
        DWORD error;
    };
    const Case kCases[] = {
        {"no handles", 0, twice, FALSE, ERROR_INVALID_PARAMETER},
        {"null array", 1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
        {"too many", MAXIMUM_WAIT_OBJECTS + 1, tooMany.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"same object twice in wait-all", 2, twice, TRUE, ERROR_INVALID_PARAMETER},
        {"closed handle", 2, withClosed, FALSE, ERROR_INVALID_HANDLE},
        {"not waitable", 1, withNotWaitable, FALSE, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so an error left by the previous row cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.waitAll, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The same object twice is fine in a wait-any; MAXIMUM_WAIT_OBJECTS handles too.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, tooMany.data(), FALSE, 0),
              WAIT_OBJECT_0);
    CloseHandle(notWaitable);
}

// An object of another area (the window system's message queue is one) joins waits through
// IsSignaledLocked/ConsumeSignalLocked alone.
class CountingObject : public KernelObject {
public:
    CountingObject() : KernelObject(ObjectKind::MessageQueue) {}
    bool IsWaitable() const override { return true; }
    // The object counts as signalled while posts are outstanding. The DWORD argument is ignored,
    // so the answer is the same for any caller.
    bool IsSignaledLocked(DWORD) const override { return m_pending > 0; }
    // One satisfied wait takes one post, as with a semaphore. The count stays at zero or above as
    // long as this is called only after IsSignaledLocked returned true under the same lock.
    void ConsumeSignalLocked(DWORD) override { --m_pending; }
    void Post() {
        {
            // The count changes under the wait lock, the one the Locked methods are named for. The
            // inner block ends before NotifyWaiters, so the lock is no longer held by this guard
            // when waiters are notified.
            std::lock_guard lock(WaitLock());
            ++m_pending;
        }
        NotifyWaiters();
    }

private:
    int m_pending = 0;
};

TEST(Wait, ObjectsOfOtherAreasAreWaitedOnThroughTheGenericProtocol) {
    auto queue = std::make_shared<CountingObject>();
    UniqueHandle queueHandle(InsertHandle(queue));
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    HANDLE handles[] = {event.get(), queueHandle.get()};
    Worker worker([&] { return WaitForMultipleObjects(2, handles, FALSE, kLongMs); });
    ASSERT_TRUE(WaitForWaiters(queueHandle.get(), 1));
    queue->Post();
    ASSERT_TRUE(worker.Join());
    DWORD result = 0;
    GetExitCodeThread(worker.handle(), &result);
    // The event at index 0 was never set, so only the post can have ended the wait, at index 1.
    EXPECT_EQ(result, WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForSingleObject(queueHandle.get(), 0), WAIT_TIMEOUT);  // consumed

    std::shared_ptr<KernelObject> objects[] = {queue};
    // The first post is already consumed, so a new one is needed. This wait passes the object
    // itself, without a handle.
    queue->Post();
    EXPECT_EQ(WaitForObjects(objects, false, 0), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace nemar::kernel::testing
