// Device file handles under the zip reader, and the two ways of opening a zip on a file.
#include "zip/zip_handle_file.h"

#include "zip/zip_reader.h"

#include <memory>

// Puts the Win32 handle calls behind the ZipFile interface. Both openers reject an unusable handle
// first, then wrap it and pass it to OpenZipOnFile. The flag there settles ownership: false leaves
// the caller's handle open, true is for the handle OpenZipFile created itself.
bool HandleZipFile::Read(void* buffer, DWORD size, DWORD* read) {
    *read = 0;
    return ReadFile(m_file, buffer, size, read, nullptr) != FALSE;
}

std::optional<std::uint64_t> HandleZipFile::Move(std::int64_t distance, int origin) {
    // The high half goes in and the new position's high half comes back through the same variable.
    LONG high = static_cast<LONG>(distance >> 32);
    DWORD low = SetFilePointer(m_file, static_cast<LONG>(distance & 0xFFFFFFFF), &high,
                               static_cast<DWORD>(origin));
    // 0xFFFFFFFF is also a valid low half, as at position 0x1FFFFFFFF, so the last error decides.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return std::nullopt;
    return std::uint64_t{static_cast<DWORD>(high)} << 32 | low;
}

void HandleZipFile::Close() {
    CloseHandle(m_file);
}

ZipHandle* OpenZipOnHandle(HANDLE file, DWORD* result) {
    if (!file || file == INVALID_HANDLE_VALUE) {
        if (result)
            *result = kZipBadArguments;
        return nullptr;
    }
    return OpenZipOnFile(std::make_unique<HandleZipFile>(file), false, result);
}

ZipHandle* OpenZipFile(LPCWSTR path, DWORD* result) {
    HANDLE file = path ? CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                       : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        if (result)
            *result = kZipCannotOpen;
        return nullptr;
    }
    return OpenZipOnFile(std::make_unique<HandleZipFile>(file), true, result);
}
