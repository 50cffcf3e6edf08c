// Whole reads over any package source, and the source over a buffer in memory.
#include "device/package_source.h"

#include <algorithm>
#include <cstring>

bool PackageSource::ReadWhole(std::uint64_t offset, std::span<BYTE> buffer) {
    return ReadAt(offset, buffer) == static_cast<std::int64_t>(buffer.size());
}

std::int64_t MemoryPackageSource::ReadAt(std::uint64_t offset, std::span<BYTE> buffer) {
    if (offset >= m_bytes.size())
        return 0;
    std::size_t count = std::min<std::uint64_t>(buffer.size(), m_bytes.size() - offset);
    std::memcpy(buffer.data(), m_bytes.data() + offset, count);
    return static_cast<std::int64_t>(count);
}
