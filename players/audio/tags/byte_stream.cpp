// The memory form of the byte stream.
#include "byte_stream.h"

#include <algorithm>
#include <cstring>

namespace tunora {

// Hands out bytes front to back: Read gives what is left when asked for more, while Skip refuses
// an overlong count and stays where it is.
size_t MemoryByteStream::Read(void* buffer, size_t count) {
    size_t n = std::min(count, m_bytes.size() - m_position);
    if (n)
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

bool MemoryByteStream::Skip(std::uint64_t count) {
    if (count > m_bytes.size() - m_position)
        return false;
    m_position += static_cast<size_t>(count);
    return true;
}

}  // namespace tunora
