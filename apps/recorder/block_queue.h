// The captured blocks between the window thread, which appends a copy of each filled capture
// buffer, and the encoding thread, which takes them from the front. Every operation holds the
// one lock. The queue lives on from one file of a recording to the next.
#pragma once

#include <windows.h>

#include <deque>
#include <mutex>
#include <vector>

namespace voxcap {

class BlockQueue {
public:
    // False when memory runs out (the block is then lost).
    bool Append(const BYTE* data, DWORD bytes);
    // Moves the first block into `block`; false when the queue is empty.
    bool TakeFirst(std::vector<BYTE>& block);
    bool Empty() const;
    std::size_t Count() const;
    // Drops every block.
    void Clear();

private:
    mutable std::mutex m_lock;
    std::deque<std::vector<BYTE>> m_blocks;
};

}  // namespace voxcap
