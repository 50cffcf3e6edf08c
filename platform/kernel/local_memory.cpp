// Local (and global) memory over malloc. Every live block is kept by its handle, so handles
// are checked; a moveable block's handle is its address with the low bit set, which no
// malloc'd address has, so it never passes for a pointer (see memoryapi.h).
#include "errno_map.h"

#include <errhandlingapi.h>
#include <memoryapi.h>
#include <winerror.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    void* data;
    SIZE_T size;
    bool moveable;
    UINT locks;
};

struct LocalBlocks {
    std::mutex mutex;
    std::unordered_map<HLOCAL, Block> blocks;
};

LocalBlocks& Blocks() {
    static LocalBlocks* blocks = new LocalBlocks;  // blocks may be freed during static teardown
    return *blocks;
}

HLOCAL HandleOf(void* data, bool moveable) {
    auto address = reinterpret_cast<std::uintptr_t>(data);
    return reinterpret_cast<HLOCAL>(moveable ? (address | 1) : address);
}

// The live block of a handle, with the table locked by the caller; null with
// ERROR_INVALID_HANDLE.
Block* FindLocked(LocalBlocks& blocks, HLOCAL memory) {
    auto it = blocks.blocks.find(memory);
    if (it == blocks.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

void* Allocate(SIZE_T bytes, bool zero) {
    // malloc(0) may give null; a zero-byte block is still a block with a handle.
    return zero ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    const bool moveable = (flags & LMEM_MOVEABLE) != 0;
    void* data = Allocate(bytes, (flags & LMEM_ZEROINIT) != 0);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HLOCAL handle = HandleOf(data, moveable);
    try {
        auto& blocks = Blocks();
        std::lock_guard lock(blocks.mutex);
        blocks.blocks[handle] = Block{data, bytes, moveable, 0};
    } catch (const std::bad_alloc&) {
        std::free(data);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return handle;
}

LPVOID LocalLock(HLOCAL memory) {
    auto& blocks = Blocks();
    std::lock_guard lock(blocks.mutex);
    Block* block = FindLocked(blocks, memory);
    if (!block)
        return nullptr;
    if (block->moveable)
        ++block->locks;
    return block->data;
}

BOOL LocalUnlock(HLOCAL memory) {
    auto& blocks = Blocks();
    std::lock_guard lock(blocks.mutex);
    Block* block = FindLocked(blocks, memory);
    if (!block)
        return FALSE;
    if (block->locks == 0)
        return nemar::kernel::FailWith(ERROR_NOT_LOCKED);
    if (--block->locks == 0)
        return nemar::kernel::FailWith(NO_ERROR);
    return TRUE;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (!memory)
        return nullptr;
    void* data = nullptr;
    {
        auto& blocks = Blocks();
        std::lock_guard lock(blocks.mutex);
        Block* block = FindLocked(blocks, memory);
        if (!block)
            return memory;
        data = block->data;
        blocks.blocks.erase(memory);
    }
    std::free(data);
    return nullptr;
}

SIZE_T LocalSize(HLOCAL memory) {
    auto& blocks = Blocks();
    std::lock_guard lock(blocks.mutex);
    Block* block = FindLocked(blocks, memory);
    return block ? block->size : 0;
}

HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) {
    auto& blocks = Blocks();
    std::lock_guard lock(blocks.mutex);
    Block* block = FindLocked(blocks, memory);
    if (!block)
        return nullptr;
    // A fixed block's handle is its address: it may move only when the caller allows it.
    const bool mayMove = block->moveable || (flags & LMEM_MOVEABLE) != 0;
    if (!mayMove && bytes > block->size) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* data = block->data;
    if (mayMove) {
        data = std::realloc(block->data, bytes ? bytes : 1);
        if (!data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    if ((flags & LMEM_ZEROINIT) && bytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    block->data = data;
    block->size = bytes;
    if (block->moveable)
        return memory;
    // The entry moves to the new address's key; reusing its node needs no allocation.
    HLOCAL handle = HandleOf(data, false);
    auto node = blocks.blocks.extract(memory);
    node.key() = handle;
    blocks.blocks.insert(std::move(node));
    return handle;
}
