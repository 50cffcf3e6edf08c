// The pixels of one top-level window: a memfd of 32-bit XRGB rows that devicehost maps too, so
// the panel composites what the program drew without a copy. Sealed against shrinking, so a
// mapping on either side never reads past the end of the file.
#pragma once

#include <cstdint>
#include <memory>

namespace nemar::user {

class SurfaceBuffer {
public:
    // A zero-filled (black) surface; null when width or height is not positive or the host
    // refuses the memory.
    static std::shared_ptr<SurfaceBuffer> Create(int width, int height);
    ~SurfaceBuffer();
    SurfaceBuffer(const SurfaceBuffer&) = delete;
    SurfaceBuffer& operator=(const SurfaceBuffer&) = delete;

    std::uint32_t* Bits() const { return m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int StrideBytes() const { return m_width * 4; }
    int Fd() const { return m_fd; }  // stays owned by the buffer
    // Unique in the process; the memfd is named "nemar-surface-<serial>", so devicehost can tell
    // this descriptor from another that later reuses its number.
    std::uint32_t Serial() const { return m_serial; }

    // Copies the overlapping top-left part of another surface (a resize keeps what was drawn).
    void CopyFrom(const SurfaceBuffer& other);

private:
    SurfaceBuffer(int fd, std::uint32_t serial, std::uint32_t* bits, int width, int height)
        : m_fd(fd), m_serial(serial), m_bits(bits), m_width(width), m_height(height) {}

    int m_fd;
    std::uint32_t m_serial;
    std::uint32_t* m_bits;
    int m_width;
    int m_height;
};

}  // namespace nemar::user
