// Raw previews: the file is read through the platform (device paths) and handed to the raw
// decoder as a buffer.
#include "raw_preview.h"

#include "raw_decoder.h"

#include <fileapi.h>
#include <handleapi.h>

#include <vector>

namespace pictora {

namespace {

std::vector<unsigned char> ReadWholeFile(const WCHAR* path) {
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE && size > 0) {
        bytes.resize(size);
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), size, &read, nullptr))
            read = 0;
        bytes.resize(read);
    }
    CloseHandle(file);
    return bytes;
}

}  // namespace

void* GetRawPreview(const WCHAR* path, UINT* size) {
    if (!size || !path)
        return nullptr;
    std::vector<unsigned char> file = ReadWholeFile(path);
    if (file.empty())
        return nullptr;
    std::size_t length = 0;
    void* preview = ExtractRawPreview(file.data(), file.size(), &length);
    if (preview)
        *size = UINT(length);
    return preview;
}

}  // namespace pictora
