// The process heap, local/global memory with moveable handles, and virtual memory reserved and
// committed the way the programs' arenas do it.
#include <errhandlingapi.h>
#include <memoryapi.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Exercises three kinds of memory through their own calls: heap blocks, local and global blocks,
// and reserved address ranges committed in steps. The tests fill blocks with a known byte or text,
// resize or decommit them, and then use AllZero and spot checks to tell kept bytes from fresh
// ones. Each test also checks what a call returns and which error it sets when given a stale
// pointer, a wrong size or a range it does not own.
bool AllZero(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

TEST(HeapMemory, BlocksSizesAndChecks) {
    HANDLE heap = GetProcessHeap();
    auto* block = static_cast<char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 100));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllZero(block, 100));
    EXPECT_EQ(HeapSize(heap, 0, block), 100u);
    std::memset(block, 0x5A, 100);

    // Growing in place is refused; shrinking in place is not.
    EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 4096), nullptr);
    // The shrink keeps the address, and the recorded size drops to 50, which the next reallocation
    // starts from.
    EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 50), block);
    EXPECT_EQ(HeapSize(heap, 0, block), 50u);

    // Bytes 50 to 99 were filled with 0x5A before the shrink. Zeroing must therefore start at the
    // current size of 50, not at the 100 bytes first allocated, or old contents would show up
    // again.
    block = static_cast<char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 8000));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[49], 0x5A);
    EXPECT_TRUE(AllZero(block + 50, 8000 - 50));

    EXPECT_TRUE(HeapFree(heap, 0, block));
    EXPECT_FALSE(HeapFree(heap, 0, block));  // twice
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Failure is reported as -1 because 0 is a real size, as the empty block below shows.
    EXPECT_EQ(HeapSize(heap, 0, block), static_cast<SIZE_T>(-1));
    EXPECT_TRUE(HeapFree(heap, 0, nullptr));

    HANDLE other = reinterpret_cast<HANDLE>(0x1234);
    EXPECT_EQ(HeapAlloc(other, 0, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A request for 0 bytes gives a real block, not null, and it has to be freed like any other.
    void* empty = HeapAlloc(heap, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(HeapSize(heap, 0, empty), 0u);
    EXPECT_TRUE(HeapFree(heap, 0, empty));
    EXPECT_NE(HeapCompact(heap, 0), 0u);
    CompactAllHeaps();
}

TEST(LocalMemory, MoveableBlocksLockAndFree) {
    HLOCAL moveable = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 64);
    ASSERT_NE(moveable, nullptr);
    auto* data = static_cast<char*>(LocalLock(moveable));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(static_cast<void*>(data), moveable);  // a handle, not the address
    EXPECT_TRUE(AllZero(data, 64));
    // Locking again gives the same address and raises the lock count to two, so two unlocks are
    // needed below.
    EXPECT_EQ(LocalLock(moveable), data);
    EXPECT_EQ(LocalSize(moveable), 64u);
    EXPECT_TRUE(LocalUnlock(moveable));   // one lock left
    // LocalUnlock returns FALSE both when the last lock goes and when there was none. Only the
    // last error tells them apart: NO_ERROR for the first, ERROR_NOT_LOCKED for the second.
    EXPECT_FALSE(LocalUnlock(moveable));  // none left
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(LocalUnlock(moveable));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    std::strcpy(data, "kept");
    ASSERT_EQ(LocalReAlloc(moveable, 100000, LMEM_ZEROINIT), moveable);  // same handle
    // The handle survives the growth but the address may not, so the block is locked again before
    // it is read.
    data = static_cast<char*>(LocalLock(moveable));
    EXPECT_STREQ(data, "kept");
    EXPECT_TRUE(AllZero(data + 64, 100000 - 64));
    LocalUnlock(moveable);

    EXPECT_EQ(LocalFree(moveable), nullptr);
    // LocalFree returns null on success and hands back the handle on failure.
    EXPECT_EQ(LocalFree(moveable), moveable);  // twice
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalLock(moveable), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, FixedBlocksAreTheirAddress) {
    HGLOBAL fixed = GlobalAlloc(GPTR, 16);
    ASSERT_NE(fixed, nullptr);
    // Global and local calls are mixed on this one block on purpose: either family has to accept
    // what the other allocated.
    EXPECT_EQ(GlobalLock(fixed), fixed);
    EXPECT_TRUE(AllZero(fixed, 16));
    EXPECT_EQ(GlobalSize(fixed), 16u);
    // A fixed block moves only when the caller allows it.
    EXPECT_EQ(LocalReAlloc(fixed, 1 << 20, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    // This works on the same block, so the refused growth above has left it intact.
    EXPECT_EQ(LocalReAlloc(fixed, 8, 0), fixed);
    // Here the flag only lets the block change its address; it does not turn it into a handle, as
    // the lock returning the same value shows.
    HLOCAL moved = LocalReAlloc(fixed, 1 << 20, LMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(LocalLock(moved), moved);
    EXPECT_EQ(LocalSize(moved), static_cast<SIZE_T>(1 << 20));
    // The block may have grown where it stood. Only if it moved is the old address unknown, with
    // size 0.
    if (moved != fixed) {
        EXPECT_EQ(LocalSize(fixed), 0u);
    }
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

// The arena is 1 MiB and a step 64 KiB, so the loop below commits it in 16 steps.
constexpr SIZE_T kArena = 0x100000;
constexpr SIZE_T kStep = 0x10000;

TEST(VirtualMemory, ArenaReservedThenCommittedInSteps) {
    auto* base = static_cast<char*>(VirtualAlloc(nullptr, kArena, MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    // A reservation starts on a 64 KiB boundary, which keeps every step's address aligned too.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % kStep, 0u);
    for (SIZE_T offset = 0; offset < kArena; offset += kStep) {
        SCOPED_TRACE(offset);
        ASSERT_EQ(VirtualAlloc(base + offset, kStep, MEM_COMMIT, PAGE_READWRITE), base + offset);
        EXPECT_TRUE(AllZero(base + offset, kStep));
        // The fill makes the later check mean something: zeros after the decommit can then only
        // come from fresh pages.
        std::memset(base + offset, 0x77, kStep);
    }
    // Past the reservation, or straddling its end: refused.
    EXPECT_EQ(VirtualAlloc(base + kArena, kStep, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    // The first 16 bytes lie inside the reservation and the last 16 outside. The range is refused
    // as a whole, not committed in part.
    EXPECT_EQ(VirtualAlloc(base + kArena - 16, 32, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));

    // Decommitted pages come back zeroed.
    EXPECT_TRUE(VirtualFree(base, kStep, MEM_DECOMMIT));
    ASSERT_EQ(VirtualAlloc(base, kStep, MEM_COMMIT, PAGE_READWRITE), base);
    EXPECT_TRUE(AllZero(base, kStep));
    // The neighbouring step keeps its fill, so the decommit did not reach past its own range.
    EXPECT_EQ(static_cast<unsigned char>(base[kStep]), 0x77);

    EXPECT_FALSE(VirtualFree(base, kArena, MEM_RELEASE));  // release takes size 0
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(VirtualFree(base + kStep, 0, MEM_RELEASE));  // not the base
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(base, 0, MEM_RELEASE));  // twice
    // Once released, the range is no longer reserved, so committing in it fails.
    EXPECT_EQ(VirtualAlloc(base, kStep, MEM_COMMIT, PAGE_READWRITE), nullptr);
}

TEST(VirtualMemory, ReservedPagesCannotBeTouched) {
    // In this style the death test starts the test program afresh for its child process instead of
    // going on in a forked copy, which matters when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The volatile type keeps the compiler from dropping the write that is meant to fault.
    auto* base = static_cast<volatile char*>(
        VirtualAlloc(nullptr, kStep, MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    EXPECT_DEATH(base[0] = 1, "");
    // The write killed only the child process, so the reservation is still held here.
    VirtualFree(const_cast<char*>(base), 0, MEM_RELEASE);
}

TEST(VirtualMemory, ArgumentsAreChecked) {
    struct Case {
        const char* name;
        SIZE_T size;
        DWORD type;
        DWORD protect;
    };
    // Each row has one argument wrong and the rest acceptable, so the error can be traced to that
    // argument.
    const Case kCases[] = {
        {"size 0", 0, MEM_RESERVE, PAGE_READWRITE},
        {"no type", kStep, 0, PAGE_READWRITE},
        {"unknown type", kStep, MEM_RESERVE | 0x80, PAGE_READWRITE},
        {"release as type", kStep, MEM_RELEASE, PAGE_READWRITE},
        {"bad protection", kStep, MEM_RESERVE, 0x03},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualAlloc(nullptr, c.size, c.type, c.protect), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // Reserve and commit at once, then a second reservation on the same addresses.
    auto* block = static_cast<char*>(
        VirtualAlloc(nullptr, 3 * kStep, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE | PAGE_NOCACHE));
    ASSERT_NE(block, nullptr);
    // The last byte of the third step: a write here faults unless the whole range was committed.
    block[3 * kStep - 1] = 1;
    // Reserving inside a range already held is refused, whatever protection is asked for.
    EXPECT_EQ(VirtualAlloc(block, kStep, MEM_RESERVE, PAGE_NOACCESS), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

}  // namespace
