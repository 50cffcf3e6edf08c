// A forward-only run of bytes with no known end: what the Vorbis comment reader walks, whether
// the comments lie in a FLAC metadata block or in an Ogg packet that spans pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tunora {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to count bytes; fewer at the end.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Moves count bytes on; false when the stream ends first.
    virtual bool Skip(std::uint64_t count) = 0;

    bool ReadExact(void* buffer, size_t count) { return Read(buffer, count) == count; }
};

// A stream over bytes in memory.
class MemoryByteStream final : public ByteStream {
public:
    explicit MemoryByteStream(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    size_t Read(void* buffer, size_t count) override;
    bool Skip(std::uint64_t count) override;

private:
    std::span<const std::uint8_t> m_bytes;
    size_t m_position = 0;
};

}  // namespace tunora
