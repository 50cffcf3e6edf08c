// Whole reads over any package source, and the sources over memory and over a device file.
#include "device/package_source.h"

#include <algorithm>
#include <cstring>

bool PackageSource::ReadWhole(std::uint64_t offset, std::span<BYTE> buffer) {
    // A failed read (-1) and a short read both compare unequal, so callers cannot tell them apart
    // here.
    return ReadAt(offset, buffer) == static_cast<std::int64_t>(buffer.size());
}

std::int64_t MemoryPackageSource::ReadAt(std::uint64_t offset, std::span<BYTE> buffer) {
    if (offset >= m_bytes.size())
        return 0;
    // The check above keeps the subtraction from wrapping. With 100 bytes held, a 20-byte read at
    // 90 copies 10.
    std::size_t count = std::min<std::uint64_t>(buffer.size(), m_bytes.size() - offset);
    std::memcpy(buffer.data(), m_bytes.data() + offset, count);
    return static_cast<std::int64_t>(count);
}

std::uint64_t FilePackageSource::Size() {
    DWORD high = 0;
    DWORD low = GetFileSize(m_file, &high);
    // 0xFFFFFFFF is also a valid low half of a large size, so only the last error tells failure
    // from success.
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return 0;
    return std::uint64_t{high} << 32 | low;
}

std::int64_t FilePackageSource::ReadAt(std::uint64_t offset, std::span<BYTE> buffer) {
    LONG high = static_cast<LONG>(offset >> 32);
    DWORD low = SetFilePointer(m_file, static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    std::size_t done = 0;
    while (done < buffer.size()) {
        // ReadFile takes a 32-bit count, so larger buffers are filled in pieces of at most 1 GiB.
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(m_file, buffer.data() + done, want, &read, nullptr))
            return -1;
        // Success with no bytes is the end of the file; what was read so far is returned.
        if (read == 0)
            break;
        done += read;
    }
    return static_cast<std::int64_t>(done);
}
