// The byte source the unzip library reads a zip through: a zip in memory, or a zip that lies
// inside a file from some position on (the application zip of a firmware package sits behind
// the package's other sections). Positions the unzip library sees are relative to where the zip
// begins; "from the end" is the end of the whole file, so the zip's directory is found at the
// end of a package.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

struct zlib_filefunc64_def_s;

class ZipSource {
public:
    // Origins of Seek, as the unzip library passes them.
    enum Origin { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

    virtual ~ZipSource() = default;

    // Reads up to size bytes at the position and advances it. The count read; a failed read
    // sets the error flag and counts 0.
    virtual std::uint32_t Read(void* buffer, std::uint32_t size) = 0;
    // 0 on success; 19 for an origin outside the three, 29 for a source that cannot seek.
    virtual long Seek(std::uint64_t offset, int origin) = 0;
    // The position relative to the zip's start (0 for a source that cannot seek).
    virtual std::uint64_t Tell() = 0;
    // Releases what the source holds (a file it opened).
    virtual void Close() {}

    bool Failed() const { return m_failed; }

protected:
    bool m_failed = false;
};

// A zip held in memory; the bytes stay the caller's and must outlive the source.
class MemoryZipSource : public ZipSource {
public:
    MemoryZipSource(const void* base, std::uint64_t length)
        : m_base(static_cast<const BYTE*>(base)), m_length(length) {}

    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    long Seek(std::uint64_t offset, int origin) override;
    std::uint64_t Tell() override { return m_position; }

private:
    const BYTE* m_base;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
};

// The unzip library's I/O table over a source. The source is handed to the library as the
// "file name" it opens; the table's close leaves the source to its owner.
void FillZipSourceFunctions(zlib_filefunc64_def_s* functions);
