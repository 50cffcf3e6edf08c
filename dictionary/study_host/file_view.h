// A whole file seen through one read-only view of its mapping, for the study player's reads of
// a database it never writes: a read is a copy out of the view, not a call into the file
// system.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

class FileView {
public:
    // The view of the file at a device path, or null when it cannot be had: a missing file or
    // folder, an empty file (which has nothing to map), one of 2 GiB or more (past what the
    // engine's 32-bit positions reach), or a mapping the platform refuses.
    static std::unique_ptr<FileView> Open(const WCHAR* path);

    FileView(const std::uint8_t* bytes, std::uint32_t size) : m_bytes(bytes), m_size(size) {}
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    const std::uint8_t* Bytes() const { return m_bytes; }
    std::uint32_t Size() const { return m_size; }

private:
    const std::uint8_t* m_bytes;
    std::uint32_t m_size;
};
