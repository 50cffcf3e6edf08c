// The process heap over malloc. Live blocks are kept with the size asked for, so HeapSize can
// answer and a block freed twice, or never allocated here, is refused.
#include "errno_map.h"

#include <errhandlingapi.h>
#include <memoryapi.h>
#include <winerror.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// The process heap's handle: a fixed value that no other handle kind uses.
const HANDLE kProcessHeap = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x0EA90000));
constexpr SIZE_T kNominalFreeBlock = 1 << 20;

struct LiveBlocks {
    std::mutex mutex;
    std::unordered_map<void*, SIZE_T> sizes;
};

LiveBlocks& Blocks() {
    static LiveBlocks* blocks = new LiveBlocks;  // blocks may be freed during static teardown
    return *blocks;
}

bool CheckHeap(HANDLE heap) {
    if (heap == kProcessHeap)
        return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

// The size of a live block, or none (with ERROR_INVALID_PARAMETER).
bool LiveSize(const void* block, SIZE_T& size) {
    auto& blocks = Blocks();
    std::lock_guard lock(blocks.mutex);
    auto it = blocks.sizes.find(const_cast<void*>(block));
    if (it == blocks.sizes.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    size = it->second;
    return true;
}

void* Track(void* block, SIZE_T bytes) {
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        auto& blocks = Blocks();
        std::lock_guard lock(blocks.mutex);
        blocks.sizes[block] = bytes;
        return block;
    } catch (const std::bad_alloc&) {
        std::free(block);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

}  // namespace

HANDLE GetProcessHeap() {
    return kProcessHeap;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    if (!CheckHeap(heap))
        return nullptr;
    // malloc(0) may give null; a zero-byte block is still a block to free.
    void* block = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes ? bytes : 1)
                                             : std::malloc(bytes ? bytes : 1);
    return Track(block, bytes);
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
    SIZE_T oldSize = 0;
    if (!CheckHeap(heap) || !LiveSize(block, oldSize))
        return nullptr;
    if (flags & HEAP_REALLOC_IN_PLACE_ONLY) {
        if (bytes > oldSize) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        auto& blocks = Blocks();
        std::lock_guard lock(blocks.mutex);
        blocks.sizes[block] = bytes;  // an existing entry: no allocation
        return block;
    }
    // Under the lock: once realloc has freed the old address, another thread's HeapAlloc may
    // get it, and must not find it still tracked.
    auto& blocks = Blocks();
    std::lock_guard lock(blocks.mutex);
    void* moved = std::realloc(block, bytes ? bytes : 1);
    if (!moved) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;  // the old block stays live
    }
    if ((flags & HEAP_ZERO_MEMORY) && bytes > oldSize)
        std::memset(static_cast<char*>(moved) + oldSize, 0, bytes - oldSize);
    blocks.sizes.erase(block);
    try {
        blocks.sizes[moved] = bytes;
    } catch (const std::bad_alloc&) {
        // The block is the caller's either way; it only loses HeapSize and the free check.
    }
    return moved;
}

BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block) {
    if (!CheckHeap(heap))
        return FALSE;
    if (!block)
        return TRUE;
    {
        auto& blocks = Blocks();
        std::lock_guard lock(blocks.mutex);
        if (blocks.sizes.erase(block) == 0)
            return nemar::kernel::FailWith(ERROR_INVALID_PARAMETER);
    }
    std::free(block);
    return TRUE;
}

SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block) {
    SIZE_T size = 0;
    if (!CheckHeap(heap) || !LiveSize(block, size))
        return static_cast<SIZE_T>(-1);
    return size;
}

SIZE_T HeapCompact(HANDLE heap, DWORD flags) {
    return CheckHeap(heap) ? kNominalFreeBlock : 0;
}

void CompactAllHeaps() {}
