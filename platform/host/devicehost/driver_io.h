// Reading a driver call's input and writing its output: little-endian words at byte offsets,
// and the size checks every code makes (a short buffer is ERROR_INVALID_PARAMETER).
#pragma once

#include <windef.h>
#include <winerror.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace nemar::host::driver_io {

inline std::uint32_t U32(std::span<const BYTE> in, std::size_t offset = 0) {
    std::uint32_t value = 0;
    std::memcpy(&value, in.data() + offset, sizeof value);
    return value;
}

inline void PutU32(std::vector<BYTE>& out, std::size_t offset, std::uint32_t value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

// The output of a call that answers `bytes` bytes: the buffer zeroed and cut to them, or
// false when the caller's buffer is shorter.
inline bool Answer(std::vector<BYTE>& out, std::size_t bytes) {
    if (out.size() < bytes)
        return false;
    out.assign(bytes, 0);
    return true;
}

// A call with no output.
inline DWORD Done(std::vector<BYTE>& out) {
    out.clear();
    return 0;
}

}  // namespace nemar::host::driver_io
