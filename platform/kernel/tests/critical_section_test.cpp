// Critical sections: mutual exclusion under contention, recursion, TryEnter, and the safe
// forms for a leave by a thread that does not own the section and for a zeroed section.
#include "sync_test_support.h"

#include <cstring>
#include <vector>

namespace nemar::kernel::testing {
namespace {

// Checks that a critical section keeps threads apart, counts its owner's nested entries, and copes
// with a leave by another thread and with a zero-filled start. Worker threads play the
// competitors; they report through shared variables or through an exit code that is read after
// Join().
TEST(CriticalSection, ContendingThreadsNeverOverlap) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    long counter = 0;  // deliberately not atomic: the section alone protects it
    int inside = 0;
    bool overlapped = false;
    {
        // The workers use the section and the counters by reference, so they are joined and
        // destroyed before the results are read and the section is deleted.
        std::vector<std::unique_ptr<Worker>> workers;
        for (int t = 0; t < kThreads; ++t) {
            workers.push_back(std::make_unique<Worker>([&]() -> DWORD {
                for (int i = 0; i < kRounds; ++i) {
                    EnterCriticalSection(&section);
                    // A second thread inside at the same time could raise this to 2, which sets
                    // the flag.
                    if (++inside != 1)
                        overlapped = true;
                    ++counter;
                    --inside;
                    LeaveCriticalSection(&section);
                }
                return 0;
            }));
        }
        for (auto& worker : workers)
            ASSERT_TRUE(worker->Join());
    }
    // 4 threads times 20000 rounds make 80000; a lost update would leave the counter lower.
    EXPECT_EQ(counter, long{kThreads} * kRounds);
    EXPECT_FALSE(overlapped);
    DeleteCriticalSection(&section);
}

TEST(CriticalSection, OwnerReentersAndOthersWaitUntilTheLastLeave) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    // The probe needs a thread of its own, since the owner's own try would succeed as a nested
    // entry. It leaves again once it gets in, so the section stays free.
    auto otherThreadGetsIn = [&] {
        Worker other([&]() -> DWORD {
            if (!TryEnterCriticalSection(&section))
                return 0;
            LeaveCriticalSection(&section);
            return 1;
        });
        other.Join();
        DWORD gotIn = 0;
        GetExitCodeThread(other.handle(), &gotIn);
        return gotIn == 1;
    };
    EnterCriticalSection(&section);
    // A successful try by the owner adds a level like a plain enter, so three leaves are due in
    // all.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    EnterCriticalSection(&section);
    EXPECT_FALSE(otherThreadGetsIn());
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    // Two of the three levels are given back, and the last one still keeps others out.
    EXPECT_FALSE(otherThreadGetsIn());
    LeaveCriticalSection(&section);
    EXPECT_TRUE(otherThreadGetsIn());
    DeleteCriticalSection(&section);
}

TEST(CriticalSection, LeaveByANonOwnerIsIgnored) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    Worker intruder([&]() -> DWORD {
        // Had this leave taken away the owner's only level, the try after it would succeed.
        LeaveCriticalSection(&section);
        return TryEnterCriticalSection(&section);
    });
    ASSERT_TRUE(intruder.Join());
    // Starts at 1, so an exit code that was never written cannot pass for the expected 0.
    DWORD gotIn = 1;
    GetExitCodeThread(intruder.handle(), &gotIn);
    EXPECT_EQ(gotIn, 0u);  // the owner still holds it
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}

TEST(CriticalSection, ZeroFilledSectionWorksWithoutInitialisation) {
    CRITICAL_SECTION section;
    std::memset(&section, 0, sizeof(section));
    EnterCriticalSection(&section);
    // Nested entry has to work from the zeroed state too, hence the two leaves.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}

}  // namespace
}  // namespace nemar::kernel::testing
