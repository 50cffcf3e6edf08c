// Events: manual and auto reset, initial state, pulses that reach only the threads waiting at
// that moment, EventModify, and bad handles.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <atomic>

namespace nemar::kernel::testing {
namespace {

// The zero timeout makes each wait a probe that returns at once, so WAIT_TIMEOUT here means not
// signalled. The two successful probes in a row show that a wait does not consume a manual-reset
// event; only ResetEvent turns it off.
TEST(Events, ManualResetStaysSignalledUntilReset) {
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Events, AutoResetLetsOneWaitThrough) {
    // FALSE, TRUE asks for an auto-reset event that starts signalled, so the first probe succeeds
    // with no SetEvent and uses the signal up.
    UniqueHandle event(CreateEventW(nullptr, FALSE, TRUE, nullptr));
    ASSERT_TRUE(event);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
    SetEvent(event.get());
    SetEvent(event.get());  // setting twice still lets only one through
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Events, SetWakesAThreadBlockedInAnInfiniteWait) {
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Worker worker([&] { return WaitForSingleObject(event.get(), INFINITE); });
    // The worker must already be blocked before the event is set. Otherwise its wait could find
    // the event signalled on entry, and the test would pass without a thread ever being woken.
    ASSERT_TRUE(WaitForWaiters(event.get(), 1));
    SetEvent(event.get());
    ASSERT_TRUE(worker.Join());
    DWORD code = 0;
    // The worker's lambda returns the result of its wait, which is read back here as the thread's
    // exit code.
    GetExitCodeThread(worker.handle(), &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);  // the worker took it
}

// Two threads wait; a pulse of a manual-reset event releases both, an auto-reset one just
// one. Either way the event is reset afterwards, and a pulse with nobody waiting is lost.
TEST(Events, PulseReleasesOnlyThreadsWaitingAtThatMoment) {
    struct Case {
        BOOL manualReset;
        int released;
    };
    const Case kCases[] = {{TRUE, 2}, {FALSE, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.manualReset ? "manual reset" : "auto reset");
        UniqueHandle event(CreateEventW(nullptr, c.manualReset, FALSE, nullptr));
        UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        // Both workers may increment this at the same time, hence the atomic.
        std::atomic<int> released{0};
        auto body = [&]() -> DWORD {
            // The order matters: with the event at index 0, WAIT_OBJECT_0 means the pulse released
            // the thread. A thread let go by stop gets WAIT_OBJECT_0 + 1 and is not counted, nor
            // is one that times out.
            HANDLE both[] = {event.get(), stop.get()};
            if (WaitForMultipleObjects(2, both, FALSE, kLongMs) == WAIT_OBJECT_0)
                ++released;
            return 0;
        };
        {
            // The inner scope ends the lives of both workers before the count is read below it.
            Worker first(body), second(body);
            // A pulse is not remembered, so both threads have to be in the wait before it is sent.
            ASSERT_TRUE(WaitForWaiters(event.get(), 2));
            ASSERT_TRUE(PulseEvent(event.get()));
            // Released threads leave the wait; the others stay in it.
            ASSERT_TRUE(WaitForWaiters(event.get(), 2 - c.released));
            EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
            // In the auto-reset case one thread is still waiting, 2 - 1 = 1, and this lets it
            // finish without counting. The stop event is manual-reset, so it would release any
            // number of threads.
            SetEvent(stop.get());
        }
        EXPECT_EQ(released.load(), c.released);
    }
}

TEST(Events, PulseWithNobodyWaitingLeavesTheEventReset) {
    // The event starts signalled, so the timeout below proves that the pulse itself resets it.
    UniqueHandle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    ASSERT_TRUE(PulseEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Events, EventModifyDoesWhatItsFunctionNames) {
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(EventModify(event.get(), EVENT_SET));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    ASSERT_TRUE(EventModify(event.get(), EVENT_RESET));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
    // Clearing the last error first keeps a code left by an earlier call from satisfying the
    // check.
    SetLastError(0);
    EXPECT_FALSE(EventModify(event.get(), 4));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Events, CallsOnHandlesThatAreNotEventsFail) {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    // This handle is kept raw because it is closed by hand, and an owning wrapper would close it
    // again. The mutex is created first and stays open, so it cannot be given the closed handle's
    // value.
    HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(closed);
    const HANDLE kHandles[] = {mutex.get(), closed, nullptr, INVALID_HANDLE_VALUE};
    for (HANDLE handle : kHandles) {
        SCOPED_TRACE(handle);
        SetLastError(0);
        EXPECT_FALSE(SetEvent(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

}  // namespace
}  // namespace nemar::kernel::testing
