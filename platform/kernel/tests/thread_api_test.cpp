// Threads: exit codes and STILL_ACTIVE, ExitThread, thread ids, CREATE_SUSPENDED, suspension
// of a waiting thread, priorities in the device's numbering, the bounded TerminateThread, and
// the interlocked operations.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <atomic>

namespace nemar::kernel::testing {
namespace {

// The tests hold a worker at a known point, by an event or by suspension, call the thread API on
// its handle and then judge the result by its exit code. ExitCodeOf starts from a value that no
// worker here returns, so an unwritten result stands out. The lambdas capture locals by reference,
// so events and flags are declared before the Worker: its destructor runs first and waits for the
// thread while they still exist. Where a call depends on the worker being blocked, WaitForWaiters
// comes before it.
DWORD ExitCodeOf(HANDLE thread) {
    DWORD code = 0xDEADBEEF;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

TEST(Threads, ExitCodeIsStillActiveWhileRunningThenTheRoutinesResult) {
    UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Worker worker([&]() -> DWORD {
        WaitForSingleObject(release.get(), kLongMs);
        return 42;
    });
    ASSERT_TRUE(worker.handle());
    // True even if the worker has not reached its wait yet, since it cannot return 42 before the
    // event is set.
    EXPECT_EQ(ExitCodeOf(worker.handle()), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(worker.handle(), 0), WAIT_TIMEOUT);
    SetEvent(release.get());
    ASSERT_TRUE(worker.Join());
    EXPECT_EQ(ExitCodeOf(worker.handle()), 42u);
    EXPECT_EQ(WaitForSingleObject(worker.handle(), 0), WAIT_OBJECT_0);  // stays signalled
}

TEST(Threads, ExitThreadUnwindsTheStackAndSetsTheExitCode) {
    struct SetsOnDestruction {
        std::atomic<bool>* flag;
        ~SetsOnDestruction() { *flag = true; }
    };
    std::atomic<bool> unwound{false};
    Worker worker([&]() -> DWORD {
        // ExitThread does not return, so the flag can be set only if ending the thread unwinds its
        // stack and runs this destructor.
        SetsOnDestruction guard{&unwound};
        ExitThread(7);
    });
    ASSERT_TRUE(worker.Join());
    EXPECT_EQ(ExitCodeOf(worker.handle()), 7u);
    EXPECT_TRUE(unwound);
}

TEST(Threads, IdsAreNonzeroStablePerThreadAndDistinct) {
    DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    std::atomic<DWORD> seenInside{0};
    Worker worker([&]() -> DWORD {
        seenInside = GetCurrentThreadId();
        return 0;
    });
    ASSERT_TRUE(worker.Join());
    // The id CreateThread gave the creator must be the one the thread reads for itself.
    EXPECT_EQ(seenInside.load(), worker.id());
    EXPECT_NE(worker.id(), mine);
    EXPECT_NE(worker.id(), 0u);
}

TEST(Threads, CreateSuspendedRunsNothingUntilResumed) {
    std::atomic<bool> ran{false};
    Worker worker(
        [&]() -> DWORD {
            ran = true;
            return 5;
        },
        CREATE_SUSPENDED);
    ASSERT_TRUE(worker.handle());
    EXPECT_NE(worker.id(), 0u);
    EXPECT_EQ(ExitCodeOf(worker.handle()), static_cast<DWORD>(STILL_ACTIVE));
    // Both calls return the suspend count from before the call. Creation left it at 1, so this
    // reads 1 and makes it 2, the first resume reads 2, and only the second resume, from 1 to 0,
    // lets the thread run.
    EXPECT_EQ(SuspendThread(worker.handle()), 1u);
    EXPECT_EQ(ResumeThread(worker.handle()), 2u);
    EXPECT_FALSE(ran);
    EXPECT_EQ(ResumeThread(worker.handle()), 1u);
    ASSERT_TRUE(worker.Join());
    EXPECT_TRUE(ran);
    EXPECT_EQ(ExitCodeOf(worker.handle()), 5u);
    // Resuming a thread that has ended reads 0, not the failure value.
    EXPECT_EQ(ResumeThread(worker.handle()), 0u);
}

TEST(Threads, SuspendedWaitingThreadDoesNotTakeItsSignalUntilResumed) {
    // Auto reset matters here: one signal satisfies one wait, so it shows which thread took it.
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Worker worker([&] { return WaitForSingleObject(event.get(), INFINITE); });
    ASSERT_TRUE(WaitForWaiters(event.get(), 1));
    // 0 means the thread was not suspended before; being blocked in a wait does not count as
    // suspension.
    EXPECT_EQ(SuspendThread(worker.handle()), 0u);
    SetEvent(event.get());
    // The suspended worker left the signal alone: this thread can take it.
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
    // This thread consumed the first signal, so the worker needs another one to finish its wait.
    SetEvent(event.get());
    EXPECT_EQ(ResumeThread(worker.handle()), 1u);
    ASSERT_TRUE(worker.Join());
    EXPECT_EQ(ExitCodeOf(worker.handle()), WAIT_OBJECT_0);
    // The worker's wait took the second signal and reset the event.
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(Threads, ThreadThatSuspendsItselfWaitsForResume) {
    std::atomic<bool> resumed{false};
    Worker worker([&]() -> DWORD {
        // The pseudo handle stands for whichever thread uses it, so here it means the worker.
        SuspendThread(GetCurrentThread());
        resumed = true;
        return 0;
    });
    // The worker has suspended itself once its count reads 1 (a suspend and resume from here
    // leave the count as it was).
    ASSERT_TRUE(Eventually([&] {
        // Before the worker suspends itself this reads 0 and the count goes 0, 1, 0, so the poll
        // tries again. Afterwards it reads 1 and the count goes 1, 2, 1, which leaves the worker
        // suspended.
        DWORD previous = SuspendThread(worker.handle());
        ResumeThread(worker.handle());
        return previous == 1;
    }));
    EXPECT_FALSE(resumed);
    EXPECT_EQ(ResumeThread(worker.handle()), 1u);
    ASSERT_TRUE(worker.Join());
    EXPECT_TRUE(resumed);
}

TEST(Threads, PrioritiesInTheDevicesNumbering) {
    UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Worker worker([&] { return WaitForSingleObject(release.get(), kLongMs); });
    // The second pass uses the pseudo handle and so changes the priority of the thread running the
    // tests.
    const HANDLE kThreads[] = {worker.handle(), GetCurrentThread()};
    for (HANDLE thread : kThreads) {
        SCOPED_TRACE(thread == GetCurrentThread() ? "pseudo handle" : "worker");
        EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
        // The eight levels 0 to 7 sit at 248 to 255 on the wider scale, so normal, level 3, is 248
        // + 3 = 251.
        EXPECT_EQ(CeGetThreadPriority(thread), 251);
        // A lower number is more urgent, so counting up runs from time critical to idle.
        for (int level = THREAD_PRIORITY_TIME_CRITICAL; level <= THREAD_PRIORITY_IDLE; ++level) {
            SCOPED_TRACE(level);
            ASSERT_TRUE(SetThreadPriority(thread, level));
            EXPECT_EQ(GetThreadPriority(thread), level);
            EXPECT_EQ(CeGetThreadPriority(thread), 248 + level);
        }
        struct Case {
            int cePriority;
            int level;  // what GetThreadPriority reads
        };
        // Priorities below 248 have no level of their own and read as 0; from 248 on the level is
        // the priority minus 248, so 252 reads 4.
        const Case kCases[] = {{0, 0}, {100, 0}, {247, 0}, {248, 0}, {252, 4}, {255, 7}};
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.cePriority);
            ASSERT_TRUE(CeSetThreadPriority(thread, c.cePriority));
            EXPECT_EQ(CeGetThreadPriority(thread), c.cePriority);
            EXPECT_EQ(GetThreadPriority(thread), c.level);
        }
        // 15 and -15 are the time critical and idle values of desktop Windows, which this
        // numbering does not accept.
        const int kBadLevels[] = {-1, 8, 15, -15};
        for (int level : kBadLevels) {
            SetLastError(0);
            EXPECT_FALSE(SetThreadPriority(thread, level));
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        }
        EXPECT_FALSE(CeSetThreadPriority(thread, 256));
        EXPECT_FALSE(CeSetThreadPriority(thread, -1));
        // Puts the level back, because later tests run on this same thread.
        SetThreadPriority(thread, THREAD_PRIORITY_NORMAL);
    }
    SetEvent(release.get());
}

TEST(Threads, CallsOnABadHandleFail) {
    // An open handle of the wrong kind, so the calls must check the object's type and not just
    // that the handle exists.
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    DWORD code = 0;
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(event.get(), &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The failure value is all ones as a DWORD, which keeps it apart from a previous count of 0.
    EXPECT_EQ(SuspendThread(event.get()), static_cast<DWORD>(-1));
    EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
    EXPECT_EQ(GetThreadPriority(event.get()), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Threads, TerminateEndsAThreadThatNeverStartedWithoutRunningIt) {
    std::atomic<bool> ran{false};
    Worker worker(
        [&]() -> DWORD {
            ran = true;
            return 0;
        },
        CREATE_SUSPENDED);
    // The thread has not run any of its routine, so it can be ended at once and the zero wait
    // below already finds it signalled. Left suspended, it would hold up the Worker's destructor
    // until its timeout.
    ASSERT_TRUE(TerminateThread(worker.handle(), 99));
    EXPECT_EQ(WaitForSingleObject(worker.handle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(worker.handle()), 99u);
    EXPECT_FALSE(ran);
}

TEST(Threads, TerminateOfTheCallingThreadEndsItAsExitThreadDoes) {
    Worker worker([&]() -> DWORD {
        TerminateThread(GetCurrentThread(), 3);
        // Reached only if the call returned; the exit code would then be 0 instead of 3.
        return 0;
    });
    ASSERT_TRUE(worker.Join());
    EXPECT_EQ(ExitCodeOf(worker.handle()), 3u);
}

TEST(Threads, TerminateWaitsForAThreadThatIsEndingByItself) {
    UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Worker worker([&]() -> DWORD {
        WaitForSingleObject(stop.get(), kLongMs);
        return 11;
    });
    ASSERT_TRUE(WaitForWaiters(stop.get(), 1));
    SetEvent(stop.get());  // the program's cooperative stop
    // Succeeds because the thread ends while the call waits for it; the 1 passed here is dropped
    // in favour of the routine's 11.
    EXPECT_TRUE(TerminateThread(worker.handle(), 1));
    EXPECT_EQ(ExitCodeOf(worker.handle()), 11u);  // the thread's own exit code stays
}

// Runs for the two-second grace period: a thread that does not stop is not killed.
TEST(Threads, TerminateOfAThreadThatKeepsRunningFailsAndLeavesItRunning) {
    UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Worker worker([&] { return WaitForSingleObject(stop.get(), INFINITE); });
    ASSERT_TRUE(WaitForWaiters(stop.get(), 1));
    SetLastError(0);
    EXPECT_FALSE(TerminateThread(worker.handle(), 1));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(ExitCodeOf(worker.handle()), static_cast<DWORD>(STILL_ACTIVE));
    // The worker waits without a timeout, so it needs this signal to end before the locals it
    // refers to are gone.
    SetEvent(stop.get());
    ASSERT_TRUE(worker.Join());
    // The routine's own result, so the failed call left no trace of its exit code 1.
    EXPECT_EQ(ExitCodeOf(worker.handle()), WAIT_OBJECT_0);
}

TEST(Threads, ClosingTheHandleLeavesTheThreadRunning) {
    UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // A lambda without captures is needed to convert to a thread routine, so the handles travel
    // through this struct. It lives on the test's stack, and the final wait on done keeps it alive
    // until the thread has finished with it.
    struct Context {
        HANDLE release, done;
    } context{release.get(), done.get()};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* c = static_cast<Context*>(p);
            WaitForSingleObject(c->release, kLongMs);
            SetEvent(c->done);
            return 0;
        },
        &context, 0, nullptr);
    ASSERT_TRUE(thread);
    // Closed before the release event is set, while the thread still has its work to do.
    ASSERT_TRUE(CloseHandle(thread));
    SetEvent(release.get());
    // With the thread's handle closed there is nothing to join, so this event is the only sign
    // that it ran on.
    EXPECT_EQ(WaitForSingleObject(done.get(), kLongMs), WAIT_OBJECT_0);
}

TEST(Interlocked, ReturnValuesAndAtomicityUnderContention) {
    // Increment and decrement return the new value, the exchange calls the old one. The value goes
    // 5, 6, 5, 15, 1, and then 9 once the comparand matches.
    LONG volatile value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 10), 5);
    EXPECT_EQ(InterlockedExchange(&value, 1), 15);
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 2), 1);  // no match: unchanged
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 1), 1);
    EXPECT_EQ(value, 9);

    LONG volatile counter = 0;
    {
        // The destructors at the end of this scope wait for both threads, so the counter is read
        // after their last change.
        Worker a([&]() -> DWORD {
            for (int i = 0; i < 100000; ++i)
                InterlockedIncrement(&counter);
            return 0;
        });
        Worker b([&]() -> DWORD {
            for (int i = 0; i < 100000; ++i)
                InterlockedDecrement(&counter);
            return 0;
        });
    }
    // Equal numbers of steps up and down cancel out; a lost update would normally leave a
    // remainder.
    EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace nemar::kernel::testing
