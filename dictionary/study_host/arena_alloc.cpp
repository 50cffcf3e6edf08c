// The study player's arena over reserved and committed virtual memory.
#include "study_host/arena_alloc.h"

#include <cstring>

namespace {

ArenaState g_arena{};

}  // namespace

void* ArenaAlloc(SIZE_T size) {
    if (g_arena.base == nullptr) {
        auto* base = static_cast<BYTE*>(
            VirtualAlloc(nullptr, kArenaReserveBytes, MEM_RESERVE, PAGE_READWRITE));
        if (base == nullptr)
            return nullptr;
        g_arena = ArenaState{base, base, base};
    }
    // The device committed one more 64 KiB step whenever less than that was left, without
    // checking that the step covered the request or stayed inside the reservation. Steps are
    // committed here until the request fits, and a request that does not fit what is left of
    // the megabyte is refused.
    if (size > kArenaCommitBytes ||
        size > static_cast<SIZE_T>(g_arena.base + kArenaReserveBytes - g_arena.next))
        return nullptr;
    while (static_cast<SIZE_T>(g_arena.end - g_arena.next) < size) {
        if (VirtualAlloc(g_arena.end, kArenaCommitBytes, MEM_COMMIT, PAGE_READWRITE) == nullptr)
            return nullptr;
        g_arena.end += kArenaCommitBytes;
    }
    BYTE* block = g_arena.next;
    std::memset(block, 0, size);
    g_arena.next += size;
    return block;
}

const ArenaState& GetArenaState() {
    return g_arena;
}
