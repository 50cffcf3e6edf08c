// Mutexes: recursion, ownership, release by a thread that does not own it, and abandonment when
// the owner thread ends.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <winerror.h>

namespace nemar::kernel::testing {
namespace {

// Each test gets a second thread from a Worker, because a mutex is owned by a thread and not by a
// handle. The worker's lambda returns its wait result or error code, which becomes the thread's
// exit code, and the test reads that after Join. A worker that returns while it still owns the
// mutex abandons it, and the next successful wait then reports WAIT_ABANDONED_0.
TEST(Mutexes, OwnerTakesItAgainAndMustReleaseAsOftenAsItTook) {
    // TRUE makes this thread the owner at level 1, so with the wait below the level goes 1, 2 and
    // takes two releases to reach 0.
    UniqueHandle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    ASSERT_TRUE(mutex);
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);  // second level
    auto otherThreadCanTake = [&] {
        // Has to be another thread: the same wait made on the owning thread would succeed as
        // recursion.
        Worker other([&] { return WaitForSingleObject(mutex.get(), 0); });
        other.Join();
        DWORD result = 0;
        GetExitCodeThread(other.handle(), &result);
        return result;
    };
    EXPECT_EQ(otherThreadCanTake(), WAIT_TIMEOUT);
    ASSERT_TRUE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(otherThreadCanTake(), WAIT_TIMEOUT);  // one level still held
    ASSERT_TRUE(ReleaseMutex(mutex.get()));
    // Free now: the other thread takes it and ends holding it, so it is abandoned.
    EXPECT_EQ(otherThreadCanTake(), WAIT_OBJECT_0);
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_ABANDONED_0);
    // WAIT_ABANDONED_0 still grants ownership, so the release succeeds.
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
}

TEST(Mutexes, ReleaseByAThreadThatDoesNotOwnItFails) {
    UniqueHandle unowned(CreateMutexW(nullptr, FALSE, nullptr));
    UniqueHandle ownedHere(CreateMutexW(nullptr, TRUE, nullptr));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(unowned.get()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    Worker other([&]() -> DWORD {
        SetLastError(0);
        return ReleaseMutex(ownedHere.get()) ? 0 : GetLastError();
    });
    ASSERT_TRUE(other.Join());
    DWORD error = 0;
    GetExitCodeThread(other.handle(), &error);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_TRUE(ReleaseMutex(ownedHere.get()));  // still ours
    // The release above took the level from 1 to 0, so this thread is no longer the owner.
    EXPECT_FALSE(ReleaseMutex(ownedHere.get()));
}

TEST(Mutexes, ThreadBlockedOnAMutexGetsItAbandonedWhenTheOwnerEnds) {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    UniqueHandle ownerMayEnd(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Worker owner([&]() -> DWORD {
        WaitForSingleObject(mutex.get(), INFINITE);
        WaitForSingleObject(ownerMayEnd.get(), kLongMs);
        return 0;  // ends still owning the mutex
    });
    // The owner waits on the event only after it has the mutex, so a waiter here proves ownership.
    // Without this step the second worker could take the mutex first.
    ASSERT_TRUE(WaitForWaiters(ownerMayEnd.get(), 1));
    Worker waiter([&] { return WaitForSingleObject(mutex.get(), kLongMs); });
    ASSERT_TRUE(WaitForWaiters(mutex.get(), 1));
    SetEvent(ownerMayEnd.get());
    ASSERT_TRUE(waiter.Join());
    DWORD result = 0;
    GetExitCodeThread(waiter.handle(), &result);
    EXPECT_EQ(result, WAIT_ABANDONED_0);
}

TEST(Mutexes, AbandonmentIsReportedOnceAndAtItsIndex) {
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    Worker owner([&] { return WaitForSingleObject(mutex.get(), 0); });
    ASSERT_TRUE(owner.Join());
    HANDLE both[] = {event.get(), mutex.get()};
    // The event is unsignalled, so only index 1 can satisfy the wait.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_ABANDONED_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);  // recursion
    // Two releases match the two waits above.
    ReleaseMutex(mutex.get());
    ReleaseMutex(mutex.get());
}

}  // namespace
}  // namespace nemar::kernel::testing
