// The study player's engine callbacks over the device's C runtime.
#include "study_host/dic_host_files.h"

#include "study_host/cp949_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

FILE* StreamOf(const DicFileRec* file) {
    return file != nullptr ? static_cast<FILE*>(file->handle) : nullptr;
}

}  // namespace

DicHostCallbacks StudyHostCallbacks(const WCHAR* codePageTablePath) {
    DicHostCallbacks callbacks{};
    callbacks.reserved = 0;
    callbacks.checkTrailer = 1;
    callbacks.checkFileSum = 0;
    callbacks.codePageTablePath = codePageTablePath;
    callbacks.open = HostOpenFile;
    callbacks.close = HostCloseFile;
    callbacks.read = HostReadFile;
    callbacks.seek = HostSeekFile;
    callbacks.tell = HostTellFile;
    callbacks.unused = nullptr;
    callbacks.codePageToWide = HostCodePageToWide;
    callbacks.malloc = HostMalloc;
    callbacks.free = HostFree;
    callbacks.rand = HostRand;
    return callbacks;
}

int HostOpenFile(const char16_t* path, DicFileRec* file, std::uint32_t write, std::uint32_t) {
    if (path == nullptr || file == nullptr)
        return 0;
    *file = DicFileRec{};
    FILE* stream = _wfopen(path, write != 0 ? u"wb" : u"rb");
    if (stream == nullptr)
        return 0;
    file->handle = stream;
    return 1;
}

int HostCloseFile(DicFileRec* file) {
    FILE* stream = StreamOf(file);
    // fclose of a null stream would crash the device's runtime; a record without one has
    // nothing to close.
    if (stream == nullptr)
        return EOF;
    const int result = std::fclose(stream);
    if (result == 0)
        *file = DicFileRec{};
    return result;
}

std::uint32_t HostReadFile(DicFileRec* file, void* buffer, std::uint32_t count, std::uint32_t) {
    FILE* stream = StreamOf(file);
    if (stream == nullptr || buffer == nullptr)
        return 0;
    return static_cast<std::uint32_t>(std::fread(buffer, 1, count, stream));
}

int HostSeekFile(DicFileRec* file, std::int32_t offset, std::uint32_t origin, std::uint32_t) {
    FILE* stream = StreamOf(file);
    if (stream == nullptr)
        return 0;
    return std::fseek(stream, offset, static_cast<int>(origin)) == 0 ? 1 : 0;
}

std::int32_t HostTellFile(DicFileRec* file) {
    FILE* stream = StreamOf(file);
    return stream != nullptr ? static_cast<std::int32_t>(std::ftell(stream)) : -1;
}

std::uint32_t HostCodePageToWide(std::uint32_t, const char* text, char16_t* output,
                                 std::uint32_t* outLength) {
    const int count = MbcsToWide(text, -1, output, 256);
    if (outLength != nullptr)
        *outLength = static_cast<std::uint32_t>(count);
    return static_cast<std::uint32_t>(count);
}

void* HostMalloc(std::uint32_t size, std::uint32_t, std::uint32_t, std::uint32_t) {
    return std::malloc(size);
}

void HostFree(void* block, std::uint32_t) {
    if (block != nullptr)
        std::free(block);
}

int HostRand() {
    return std::rand();
}
