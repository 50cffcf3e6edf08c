// The byte source over a zip that lies in a file from some position on: the position at which
// the reader was opened is where the zip begins. Absolute positions the unzip library asks for
// are taken from there; moves from the current position or from the end are passed to the file
// as they are, so the end is the end of the whole file and a zip that ends the file (as the
// application zip ends a firmware package) has its directory found there.
//
// The file itself is reached through ZipFile, so the same source serves a device file handle
// ("zip/zip_handle_file.h") and a file in memory in tests.
#pragma once

#include "zip/zip_source.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

class ZipFile {
public:
    virtual ~ZipFile() = default;
    // ReadFile: true with *read set when the read worked (short only at the end of the file).
    virtual bool Read(void* buffer, DWORD size, DWORD* read) = 0;
    // SetFilePointer: moves by distance from the origin (0 begin, 1 current, 2 end); the new
    // position, or none when the file cannot be moved there.
    virtual std::optional<std::uint64_t> Move(std::int64_t distance, int origin) = 0;
    // CloseHandle.
    virtual void Close() = 0;
};

class FileZipSource : public ZipSource {
public:
    // The file's current position becomes the zip's start. With closeFile the source closes the
    // file when it is closed; otherwise the file stays the caller's. Null with *result
    // kZipCannotTell when the file cannot tell its position (a file to close is then closed).
    static std::unique_ptr<FileZipSource> Create(std::unique_ptr<ZipFile> file, bool closeFile,
                                                 DWORD* result);

    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    long Seek(std::uint64_t offset, int origin) override;
    std::uint64_t Tell() override;
    void Close() override;

private:
    FileZipSource(std::unique_ptr<ZipFile> file, bool closeFile, std::uint64_t start)
        : m_file(std::move(file)), m_closeFile(closeFile), m_start(start) {}

    std::unique_ptr<ZipFile> m_file;
    bool m_closeFile;
    std::uint64_t m_start;
};
