// Random-access reads of a firmware package's bytes. The package checks and the section walk
// read through this seam, so the same code serves a package file opened on the device (the
// updater, the shell, the launcher), a host file read by fwpack, and a buffer in a test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

class PackageSource {
public:
    virtual ~PackageSource() = default;

    // The number of bytes the package holds.
    virtual std::uint64_t Size() = 0;

    // Reads up to buffer.size() bytes from offset. The count read (short only at the end of
    // the bytes), or -1 when the read itself fails.
    virtual std::int64_t ReadAt(std::uint64_t offset, std::span<BYTE> buffer) = 0;

    // True when exactly buffer.size() bytes were read from offset.
    bool ReadWhole(std::uint64_t offset, std::span<BYTE> buffer);
};

// A package held in memory. The bytes stay the caller's and must outlive the source.
class MemoryPackageSource : public PackageSource {
public:
    explicit MemoryPackageSource(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    std::uint64_t Size() override { return m_bytes.size(); }
    std::int64_t ReadAt(std::uint64_t offset, std::span<BYTE> buffer) override;

private:
    std::span<const BYTE> m_bytes;
};

// A package file on the device, read through its handle with SetFilePointer and ReadFile. The
// handle stays the caller's. A size that cannot be read counts as 0.
class FilePackageSource : public PackageSource {
public:
    explicit FilePackageSource(HANDLE file) : m_file(file) {}

    std::uint64_t Size() override;
    std::int64_t ReadAt(std::uint64_t offset, std::span<BYTE> buffer) override;

private:
    HANDLE m_file;
};
