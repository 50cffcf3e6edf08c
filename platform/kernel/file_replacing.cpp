// WriteFileReplacing: a file's new content beside it, flushed, then swapped in by one rename.
#include <nemar/file_replacing.h>

#include <fileapi.h>
#include <handleapi.h>

#include <string>

BOOL WriteFileReplacing(LPCWSTR path, const void* data, DWORD byteCount) {
    if (!path || !*path)
        return FALSE;
    std::u16string fresh = std::u16string(path) + u".new";
    HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL ok = (byteCount == 0 ||
               (WriteFile(file, data, byteCount, &written, nullptr) && written == byteCount)) &&
              FlushFileBuffers(file);
    CloseHandle(file);
    // The old file is replaced in one step; the first write has none to replace.
    if (ok)
        ok = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES
                 ? DeleteAndRenameFile(path, fresh.c_str())
                 : MoveFileW(fresh.c_str(), path);
    if (!ok)
        DeleteFileW(fresh.c_str());
    return ok;
}
