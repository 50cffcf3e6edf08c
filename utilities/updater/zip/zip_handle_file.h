// The zip reader's file over a device file handle (SetFilePointer, ReadFile, CloseHandle).
// OpenZipOnHandle and OpenZipFile of "zip/zip_reader.h" read through it.
#pragma once

#include "zip/zip_file_source.h"

#include <windows.h>

class HandleZipFile : public ZipFile {
public:
    explicit HandleZipFile(HANDLE file) : m_file(file) {}

    bool Read(void* buffer, DWORD size, DWORD* read) override;
    std::optional<std::uint64_t> Move(std::int64_t distance, int origin) override;
    void Close() override;

private:
    HANDLE m_file;
};
