// The locked block queue.
#include "block_queue.h"

#include <new>

namespace voxcap {

bool BlockQueue::Append(const BYTE* data, DWORD bytes) {
    try {
        // Copied before the lock is taken, so the other thread never waits for this allocation.
        // The push can also run out of memory, and the same handler catches it.
        std::vector<BYTE> block(data, data + bytes);
        std::lock_guard lock(m_lock);
        m_blocks.push_back(std::move(block));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool BlockQueue::TakeFirst(std::vector<BYTE>& block) {
    std::lock_guard lock(m_lock);
    if (m_blocks.empty())
        return false;
    block = std::move(m_blocks.front());
    m_blocks.pop_front();
    return true;
}

bool BlockQueue::Empty() const {
    std::lock_guard lock(m_lock);
    return m_blocks.empty();
}

// Only a snapshot: the other thread may append or take a block as soon as the lock is released.
std::size_t BlockQueue::Count() const {
    std::lock_guard lock(m_lock);
    return m_blocks.size();
}

void BlockQueue::Clear() {
    std::lock_guard lock(m_lock);
    m_blocks.clear();
}

}  // namespace voxcap
