// Named events, mutexes and semaphores served by devicehost: one namespace for every process
// of the device, mutexes owned per thread and abandoned when the owner's thread or process
// ends, and waits that block in devicehost, alone or together with in-process objects.
#include "host_test_support.h"

#include "kernel/wait.h"

#include <errhandlingapi.h>
#include <nemar/testing.h>
#include <nemar/thread_api.h>
#include <synchapi.h>
#include <winerror.h>

#include <sched.h>
#include <string>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;
using nemar::testing::kLongWaitMs;

// A thread running body(); its return value is the thread's exit code.
class Worker {
public:
    // Run receives this and may start before the constructor returns, so everything it touches
    // must already be built by the time CreateThread is called. The bodies passed in by the tests
    // often capture locals by reference; those locals must be declared before the Worker so that
    // they outlive it.
    explicit Worker(std::function<DWORD()> body)
        : m_body(std::move(body)), m_handle(CreateThread(nullptr, 0, &Run, this, 0, nullptr)) {}
    // Joining here keeps m_body alive for the running thread, also when a failed assertion leaves
    // the test early.
    ~Worker() { Join(); }
    // Gives the body's return value, or 0xFFFFFFFF if the thread was not created or did not end
    // within kLongWaitMs. The handle stays open and an ended thread stays signalled, so the
    // destructor can join again after an explicit call.
    DWORD Join() {
        DWORD code = 0xFFFFFFFF;
        if (m_handle && WaitForSingleObject(m_handle.get(), kLongWaitMs) == WAIT_OBJECT_0)
            GetExitCodeThread(m_handle.get(), &code);
        return code;
    }

private:
    static DWORD WINAPI Run(LPVOID self) { return static_cast<Worker*>(self)->m_body(); }
    // Must stay declared before m_handle: members are built in declaration order, and building
    // m_handle starts the thread that calls m_body.
    std::function<DWORD()> m_body;
    UniqueHandle m_handle;
};

// Blocks until a thread is waiting on the handle's object.
void AwaitWaiter(HANDLE handle) {
    // The reference keeps the object valid while it is polled. The loop has no time limit, so call
    // this only when another thread is sure to wait on the handle.
    auto object = kernel::ReferenceHandle(handle);
    ASSERT_TRUE(object);
    while (kernel::WaitingThreadCount(*object) == 0)
        sched_yield();
}

using DeviceObjects = DeviceTest;

// The peer process takes the mutex, this process opens it under another case of the name, and the
// peer then ends in one of two ways. Either way the wait here must report the mutex as abandoned.
TEST_F(DeviceObjects, SecondProcessSeesTheMutexAndGetsItAbandonedWhenTheHolderDies) {
    struct Case {
        const char* how;
        bool kill;
    };
    const Case kCases[] = {{"holder exits", false}, {"holder is killed", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.how);
        Peer holder("hold-mutex", "MUTEX_HUBCORE");
        // Waiting for the peer's line puts its creation first; otherwise this process could create
        // the mutex and own it.
        ASSERT_EQ(holder.ReadLine(), "created 0");
        // TRUE asks for ownership, but that applies only to a newly created mutex. The time-out of
        // the zero wait below shows that the peer still holds it.
        UniqueHandle mutex(CreateMutexW(nullptr, TRUE, u"mutex_hubcore"));
        ASSERT_TRUE(mutex);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        if (c.kill)
            holder.Kill();
        else
            holder.CloseInput();
        // An abandoned mutex is still handed to the waiter, and the abandonment is reported once:
        // the next wait is an ordinary recursive one. Two successful waits need two releases, so
        // the third fails with ERROR_NOT_OWNER.
        EXPECT_EQ(WaitForSingleObject(mutex.get(), kLongWaitMs),
                  static_cast<DWORD>(WAIT_ABANDONED_0));
        EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_TRUE(ReleaseMutex(mutex.get()));
        EXPECT_TRUE(ReleaseMutex(mutex.get()));
        EXPECT_FALSE(ReleaseMutex(mutex.get()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    }
}

TEST_F(DeviceObjects, EventSetByAnotherProcessEndsAWaitInDevicehost) {
    // Manual reset and initially unset, so the wait can end well only through the peer's set.
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, u"NEMAR_TEST_READY"));
    ASSERT_TRUE(event);
    Worker waiter([&] { return WaitForSingleObject(event.get(), kLongWaitMs); });
    // The peer starts only once the worker is blocked, so the set has to wake a waiting thread
    // instead of being found by a later wait.
    AwaitWaiter(event.get());
    Peer setter("set-event", "nemar_test_ready");
    EXPECT_EQ(setter.ReadLine(), "set 0");
    EXPECT_EQ(waiter.Join(), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(DeviceObjects, MutexOfAThreadThatEndsIsAbandoned) {
    Worker owner([] {
        // Taken and kept: the thread's connection closes with the thread.
        return CreateMutexW(nullptr, TRUE, u"NEMAR_TEST_OWNED") ? 0u : 1u;
    });
    ASSERT_EQ(owner.Join(), 0u);
    // The handle the thread made is still open in the process, so the name still exists.
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, u"NEMAR_TEST_OWNED"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // This wait makes the test's thread the owner, which the checks below rely on.
    EXPECT_EQ(WaitForSingleObject(mutex.get(), kLongWaitMs), static_cast<DWORD>(WAIT_ABANDONED_0));
    // Ownership belongs to the thread, not the process: a second thread here can neither take the
    // mutex nor release it. GetLastError is read straight after the failed release, before another
    // call can change it.
    Worker other([&] {
        DWORD taken = WaitForSingleObject(mutex.get(), 0);
        BOOL released = ReleaseMutex(mutex.get());
        return taken == WAIT_TIMEOUT && !released && GetLastError() == ERROR_NOT_OWNER ? 0u : 1u;
    });
    EXPECT_EQ(other.Join(), 0u);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
}

TEST_F(DeviceObjects, NamesFollowTheDevicesRules) {
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, u"NemarShared"));
    ASSERT_TRUE(event);
    struct Case {
        const char* what;
        std::function<HANDLE()> call;
        bool succeeds;
        DWORD error;
    };
    // The rows run in order and build on each other: the last one finds the event that the row
    // before it created.
    const Case kCases[] = {
        {"same name, other case", [] { return CreateEventW(nullptr, TRUE, TRUE, u"NEMARSHARED"); },
         true, ERROR_ALREADY_EXISTS},
        {"open existing", [] { return OpenEventW(EVENT_ALL_ACCESS, FALSE, u"nemarshared"); },
         true, ERROR_ALREADY_EXISTS},
        {"mutex over an event's name",
         [] { return CreateMutexW(nullptr, FALSE, u"NemarShared"); }, false,
         ERROR_INVALID_HANDLE},
        {"semaphore over an event's name",
         [] { return CreateSemaphoreW(nullptr, 0, 1, u"NemarShared"); }, false,
         ERROR_INVALID_HANDLE},
        {"open absent", [] { return OpenEventW(EVENT_ALL_ACCESS, FALSE, u"NemarAbsent"); },
         false, ERROR_FILE_NOT_FOUND},
        {"non-ASCII, other case", [] { return CreateEventW(nullptr, FALSE, FALSE, u"ÄBCΣ"); },
         true, ERROR_SUCCESS},
        {"non-ASCII again", [] { return CreateEventW(nullptr, FALSE, FALSE, u"äbcσ"); }, true,
         ERROR_ALREADY_EXISTS},
    };
    // Holds every handle until the loop is over, since a name lasts only as long as a handle to it
    // is open.
    std::vector<std::unique_ptr<UniqueHandle>> keep;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A value no row expects, so a call that leaves the last error alone is noticed, also
        // where ERROR_SUCCESS is due.
        SetLastError(12345);
        HANDLE handle = c.call();
        EXPECT_EQ(handle != nullptr, c.succeeds);
        EXPECT_EQ(GetLastError(), c.error);
        // Failed calls are stored too, as null handles, so the indexes match the table: keep[1] is
        // the "open existing" row.
        keep.push_back(std::make_unique<UniqueHandle>(handle));
    }
    // The opened event is the created one; the first handle's state changes reach it.
    EXPECT_TRUE(SetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(keep[1]->get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
    // Once every handle is closed, the name is free again.
    keep.clear();
    // The first handle holds the name as well. With it closed, even a different kind of object,
    // here a mutex, can take the name.
    event.reset();
    UniqueHandle again(CreateMutexW(nullptr, FALSE, u"NemarShared"));
    EXPECT_TRUE(again);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(DeviceObjects, SemaphoreCountsAcrossTheDevice) {
    UniqueHandle semaphore(CreateSemaphoreW(nullptr, 1, 2, u"NemarSlots"));
    ASSERT_TRUE(semaphore);
    UniqueHandle same(CreateSemaphoreW(nullptr, 0, 5, u"NemarSlots"));  // arguments ignored
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The count of 1 is taken through one handle and found to be 0 through the other, so both name
    // a single semaphore.
    EXPECT_EQ(WaitForSingleObject(same.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    LONG previous = -1;
    // Raises the count from 0 to 2, the first creator's maximum. One more would make 3 and is
    // refused, which also shows that the 5 passed by the second create changed nothing.
    EXPECT_TRUE(ReleaseSemaphore(semaphore.get(), 2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 1, &previous));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(previous, 0);  // untouched on failure
}

TEST_F(DeviceObjects, WaitsTimeOutAndTakeSignalsAsTheirKindSays) {
    UniqueHandle autoEvent(CreateEventW(nullptr, FALSE, FALSE, u"NemarAuto"));
    UniqueHandle manualEvent(CreateEventW(nullptr, TRUE, FALSE, u"NemarManual"));
    EXPECT_EQ(WaitForSingleObject(autoEvent.get(), 20), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(autoEvent.get());
    SetEvent(manualEvent.get());
    HANDLE both[] = {autoEvent.get(), manualEvent.get()};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    // The auto-reset event was taken by the wait; the manual one stays set.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    EXPECT_EQ(WaitForSingleObject(autoEvent.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Waiting never clears a manual-reset event, so it has to be reset by hand before the last
    // wait can time out.
    ResetEvent(manualEvent.get());
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(DeviceObjects, WaitOverDeviceAndProcessObjectsWakesForEither) {
    // Without a name the event stays inside this process, while the named one is served by
    // devicehost; the wait has to cover both at once.
    UniqueHandle local(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    UniqueHandle device(CreateEventW(nullptr, FALSE, FALSE, u"NemarDeviceSide"));
    // The order sets the expected results: device is index 0 and local is index 1. Both are
    // auto-reset, so no signal is left over to end the next row's wait early.
    HANDLE both[] = {device.get(), local.get()};
    struct Case {
        const char* what;
        HANDLE toSet;
        DWORD expected;
    };
    const Case kCases[] = {{"in-process event set", local.get(), WAIT_OBJECT_0 + 1},
                           {"device-wide event set", device.get(), WAIT_OBJECT_0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Worker waiter([&] { return WaitForMultipleObjects(2, both, FALSE, kLongWaitMs); });
        // Makes sure the worker is already blocked, so the set tests the wake-up and not a check
        // made on entry.
        AwaitWaiter(local.get());
        EXPECT_TRUE(SetEvent(c.toSet));
        EXPECT_EQ(waiter.Join(), c.expected);
        // Taken by the wait: both are reset again.
        EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
}

}  // namespace
}  // namespace nemar::host::testing
