// Where the tag readers take their bytes from: an open file, or memory in the tests and the
// fuzz targets. Every read is bounded by what the source still holds, so no size read from a
// file can make a reader read or allocate beyond the file's end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace tunora {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads up to count bytes at the position and moves past them; fewer at the end.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Moves to an absolute position; false (position unchanged) when it lies past the end.
    virtual bool Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Tell() const = 0;
    virtual std::uint64_t Size() const = 0;

    std::uint64_t Remaining() const;
    bool ReadExact(void* buffer, size_t count) { return Read(buffer, count) == count; }
    // Seek(Tell() + count); false when that lies past the end.
    bool Skip(std::uint64_t count);
    // Reads count bytes into bytes; false (bytes empty) when the source holds fewer, so the
    // allocation never exceeds what is there.
    bool ReadBlock(std::uint64_t count, std::vector<BYTE>& bytes);
};

class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    // The source only points at the bytes: a temporary would be gone before the first read.
    explicit MemoryByteSource(std::vector<BYTE>&&) = delete;

    size_t Read(void* buffer, size_t count) override;
    bool Seek(std::uint64_t position) override;
    std::uint64_t Tell() const override { return m_position; }
    std::uint64_t Size() const override { return m_bytes.size(); }

private:
    std::span<const BYTE> m_bytes;
    std::uint64_t m_position = 0;
};

// Reads a C stream opened for binary reading; the caller keeps ownership of the stream. The
// stream's own buffer is turned off: the source keeps two blocks of the file itself, so the
// readers' many small reads and seeks (a header at the start, a tag at the end, frames in
// between) cost no call into the C library once their block is in memory.
class StdioByteSource final : public ByteSource {
public:
    explicit StdioByteSource(FILE* stream);

    size_t Read(void* buffer, size_t count) override;
    bool Seek(std::uint64_t position) override;
    std::uint64_t Tell() const override { return m_position; }
    std::uint64_t Size() const override { return m_size; }

private:
    static constexpr size_t kBlockBytes = 32 * 1024;
    struct Block {
        std::uint64_t start = 0;
        size_t bytes = 0;  // 0: empty
        std::vector<BYTE> data;
    };
    // The block that holds position, loaded when needed; null when the stream fails.
    const Block* BlockAt(std::uint64_t position);
    bool ReadAt(std::uint64_t position, void* buffer, size_t count, size_t& done);

    FILE* m_stream;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    Block m_blocks[2];
    int m_lastUsed = 0;
};

// Reads a file handle opened with GENERIC_READ (CreateFileW); the caller keeps the handle.
class FileHandleByteSource final : public ByteSource {
public:
    explicit FileHandleByteSource(HANDLE file);

    size_t Read(void* buffer, size_t count) override;
    bool Seek(std::uint64_t position) override;
    std::uint64_t Tell() const override { return m_position; }
    std::uint64_t Size() const override { return m_size; }

private:
    HANDLE m_file;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
};

// A window of a source kept in memory for scans that look at every byte and peek ahead (the
// MPEG frame search, the WavPack block search). Moves the source's position.
class ByteWindow {
public:
    explicit ByteWindow(ByteSource& source) : m_source(source) {}

    // The byte at offset, or -1 past the end.
    int At(std::uint64_t offset);
    // Copies count bytes at offset; false when the source ends first.
    bool Copy(std::uint64_t offset, BYTE* out, size_t count);
    // Copies up to count bytes at offset; returns how many the source held.
    size_t CopySome(std::uint64_t offset, BYTE* out, size_t count);

private:
    bool Load(std::uint64_t offset, size_t count);

    static constexpr size_t kWindowBytes = 16 * 1024;
    ByteSource& m_source;
    std::vector<BYTE> m_bytes;
    std::uint64_t m_start = 0;
};

}  // namespace tunora
