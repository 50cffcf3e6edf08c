// Memory streams of files and byte copies.
#include "image_streams.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <memoryapi.h>

#include <cstring>

namespace pictora {

namespace {

// Adding 0x80000000 sets the failure bit, so error 2 becomes 0x80000002 and even a last error of 0
// still tests as FAILED.
HRESULT LastErrorResult() {
    return HRESULT(GetLastError() + 0x80000000u);
}

// A stream over `block` (LMEM_MOVEABLE), freed with the stream; the block is freed here when
// the stream cannot be made.
HRESULT StreamOverBlock(HLOCAL block, IStream** out, HLOCAL* blockOut) {
    HRESULT result = CreateStreamOnHGlobal(block, TRUE, out);
    if (FAILED(result)) {
        LocalFree(block);
        return result;
    }
    if (blockOut)
        *blockOut = block;
    return result;
}

}  // namespace

HRESULT CreateStreamOnFile(const WCHAR* path, IStream** out, HLOCAL* block) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Share mode 0 keeps other opens of the file out until CloseHandle.
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    const DWORD size = GetFileSize(file, nullptr);
    HLOCAL memory = size == INVALID_FILE_SIZE ? nullptr : LocalAlloc(LMEM_MOVEABLE, size);
    if (!memory) {
        // The error is taken before CloseHandle, which could overwrite it; an unreadable size and
        // a failed allocation both arrive here.
        HRESULT result = LastErrorResult();
        CloseHandle(file);
        return result;
    }
    DWORD read = 0;
    void* bytes = LocalLock(memory);
    BOOL ok = bytes && ReadFile(file, bytes, size, &read, nullptr) && read == size;
    HRESULT failure = ok ? S_OK : LastErrorResult();
    LocalUnlock(memory);
    CloseHandle(file);
    if (!ok) {
        LocalFree(memory);
        return failure;
    }
    // Ownership of the block passes on here: StreamOverBlock frees it on failure, so freeing it
    // again in this function would be a double free.
    return StreamOverBlock(memory, out, block);
}

// The bytes are copied, so the caller may free data as soon as this returns. A null data is
// accepted only with size 0.
HRESULT CreateStreamOnMemory(const void* data, UINT size, IStream** out, HLOCAL* block) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!data && size)
        return E_INVALIDARG;
    HLOCAL memory = LocalAlloc(LMEM_MOVEABLE, size);
    if (!memory)
        return LastErrorResult();
    std::memcpy(LocalLock(memory), data, size);
    LocalUnlock(memory);
    return StreamOverBlock(memory, out, block);
}

}  // namespace pictora
