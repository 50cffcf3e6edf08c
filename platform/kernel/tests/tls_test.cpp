// Thread-local storage: values per thread, fresh slots reading NULL everywhere, exhaustion,
// and bad indexes.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <vector>

namespace nemar::kernel::testing {
namespace {

// These tests run the TLS calls against real slots and, in the first one, a second thread. A
// Worker runs a lambda on that thread, and the lambda's return value comes back as the thread's
// exit code. The last error matters as much as the value here, because TlsGetValue returns NULL
// both for an empty slot and for a bad index. Slots are shared by the whole process, so each test
// frees what it allocated.
TEST(Tls, EachThreadSeesItsOwnValue) {
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1, theirs = 2;
    ASSERT_TRUE(TlsSetValue(slot, &mine));
    Worker worker([&]() -> DWORD {
        if (TlsGetValue(slot) != nullptr || GetLastError() != ERROR_SUCCESS)
            return 1;
        TlsSetValue(slot, &theirs);
        return TlsGetValue(slot) == &theirs ? 0 : 2;
    });
    ASSERT_TRUE(worker.Join());
    // The lambda returns 0, 1 or 2, so a 9 left here means that no exit code was read.
    DWORD result = 9;
    GetExitCodeThread(worker.handle(), &result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_TRUE(TlsFree(slot));
}

TEST(Tls, ReallocatedSlotReadsNullInAThreadThatSetItBefore) {
    DWORD slot = TlsAlloc();
    int value = 1;
    TlsSetValue(slot, &value);
    ASSERT_TRUE(TlsFree(slot));
    DWORD again = TlsAlloc();
    // Only if the same index comes back does the NULL below show that the old value was cleared.
    ASSERT_EQ(again, slot);  // the lowest free index comes back
    // A stale error is planted so that the check below proves a successful read resets it.
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(TlsGetValue(again), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    TlsFree(again);
}

TEST(Tls, SlotsRunOutAndBadIndexesFail) {
    std::vector<DWORD> slots;
    for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;)
        slots.push_back(slot);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_LE(slots.size(), static_cast<std::size_t>(TLS_MINIMUM_AVAILABLE));
    ASSERT_FALSE(slots.empty());
    DWORD freed = slots.back();
    slots.pop_back();
    TlsFree(freed);
    // One index in range but not allocated, one just past the guaranteed range, and the failure
    // value of TlsAlloc itself.
    const DWORD kBadIndexes[] = {freed, TLS_MINIMUM_AVAILABLE, TLS_OUT_OF_INDEXES};
    for (DWORD index : kBadIndexes) {
        SCOPED_TRACE(index);
        SetLastError(0);
        EXPECT_EQ(TlsGetValue(index), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_FALSE(TlsSetValue(index, &freed));
        EXPECT_FALSE(TlsFree(index));
    }
    for (DWORD slot : slots)
        TlsFree(slot);
}

}  // namespace
}  // namespace nemar::kernel::testing
