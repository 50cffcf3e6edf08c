// Semaphores: counts, the maximum, and the arguments that are refused.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <winerror.h>

namespace nemar::kernel::testing {
namespace {

// Follows a semaphore's count through waits that take one and releases that add some, with zero
// timeouts so that an empty count shows as WAIT_TIMEOUT and not as a hang. A release that would
// pass the maximum fails as a whole and leaves the count alone. Where a thread has to be woken,
// the test first confirms that it is blocked.
TEST(Semaphores, EachWaitTakesOneCountAndReleaseGivesThemBack) {
    UniqueHandle semaphore(CreateSemaphoreW(nullptr, 2, 3, nullptr));
    ASSERT_TRUE(semaphore);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);
    // No count can be -1, so reading 0 afterwards shows that the call wrote it.
    LONG previous = -1;
    // From 0 this lands exactly on the maximum of 3, so even one more is refused.
    ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 3, &previous));
    EXPECT_EQ(previous, 0);
    SetLastError(0);
    EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 1, &previous));  // past the maximum
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(previous, 0);  // untouched by the failed call
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    // The wait above made room, 3 to 2, and this fills it again; the previous count is optional.
    ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 1, nullptr));
}

TEST(Semaphores, ReleaseWakesABlockedThread) {
    UniqueHandle semaphore(CreateSemaphoreW(nullptr, 0, 1, nullptr));
    Worker worker([&] { return WaitForSingleObject(semaphore.get(), INFINITE); });
    // Without this the release could come before the wait, and the test would pass without waking
    // anyone.
    ASSERT_TRUE(WaitForWaiters(semaphore.get(), 1));
    ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 1, nullptr));
    ASSERT_TRUE(worker.Join());
    // The worker consumed the one count released, so none is left.
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);
}

TEST(Semaphores, BadCountsAreRefused) {
    struct Case {
        LONG initial, maximum;
    };
    // The maximum must be above 0 and the initial count between 0 and the maximum; each row breaks
    // at least one of these.
    const Case kCases[] = {{0, 0}, {-1, 5}, {6, 5}, {0, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.initial << "/" << c.maximum);
        SetLastError(0);
        EXPECT_EQ(CreateSemaphoreW(nullptr, c.initial, c.maximum, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    UniqueHandle semaphore(CreateSemaphoreW(nullptr, 0, 0x7FFFFFFF, nullptr));
    ASSERT_TRUE(semaphore);
    const LONG kBadReleases[] = {0, -1};
    for (LONG count : kBadReleases) {
        SetLastError(0);
        EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), count, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // A count that would overflow a LONG is past the maximum, not a wrap to negative.
    ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 0x7FFFFFFF, nullptr));
    // The sum is 0xFFFFFFFE, which reads as -2 in a LONG and would slip under a plain comparison
    // with the maximum.
    EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 0x7FFFFFFF, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
}

}  // namespace
}  // namespace nemar::kernel::testing
