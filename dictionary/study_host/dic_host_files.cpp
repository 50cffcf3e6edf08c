// The study player's engine callbacks over the device's C runtime.
#include "study_host/dic_host_files.h"

#include "study_host/cp949_text.h"
#include "study_host/file_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace {

// An open file. A file opened for reading keeps its size and the position the next read
// starts at, and is read through one view of its whole mapping where it can be mapped: the
// engine reads a block with three seeks (to the end and back to learn the size, then to the
// block) and two reads, and through the view none of them is a system call. A file that cannot
// be mapped (an empty one) is read through its C stream, which is moved once, when a read
// finds it elsewhere. A file opened for writing is written and sought through its stream.
struct HostFile {
    FILE* stream;                    // null for a file read through its view
    std::unique_ptr<FileView> view;  // the whole file; null for one read through its stream
    bool reading;
    std::int64_t size;
    std::int64_t position;
    std::int64_t streamAt;  // where the stream stands; -1 when not known
};

HostFile* FileOf(const DicFileRec* file) {
    return file != nullptr ? static_cast<HostFile*>(file->handle) : nullptr;
}

// The size of a stream just opened, which is left at its start; -1 when it cannot be told.
std::int64_t SizeOf(FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(stream);
    return std::fseek(stream, 0, SEEK_SET) == 0 ? size : -1;
}

// As fread at the position: what of count bytes the file still holds there, nothing past its
// end.
std::uint32_t ReadFromView(HostFile& open, void* buffer, std::uint32_t count) {
    const std::int64_t left = open.size - open.position;
    if (left <= 0)
        return 0;
    const auto read = static_cast<std::uint32_t>(std::min<std::int64_t>(count, left));
    std::memcpy(buffer, open.view->Bytes() + open.position, read);
    open.position += read;
    return read;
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
    if (write == 0) {
        if (std::unique_ptr<FileView> view = FileView::Open(path)) {
            const std::int64_t size = view->Size();
            file->handle = new (std::nothrow) HostFile{nullptr, std::move(view), true, size, 0, 0};
            return file->handle != nullptr ? 1 : 0;
        }
    }
    FILE* stream = _wfopen(path, write != 0 ? u"wb" : u"rb");
    if (stream == nullptr)
        return 0;
    const std::int64_t size = write != 0 ? -1 : SizeOf(stream);
    file->handle = new (std::nothrow) HostFile{stream, nullptr, size >= 0, size, 0, 0};
    if (file->handle == nullptr) {
        std::fclose(stream);
        return 0;
    }
    return 1;
}

int HostCloseFile(DicFileRec* file) {
    HostFile* open = FileOf(file);
    // fclose of a null stream would crash the device's runtime; a record without one has
    // nothing to close.
    if (open == nullptr)
        return EOF;
    const int result = open->stream != nullptr ? std::fclose(open->stream) : 0;
    delete open;
    *file = DicFileRec{};
    return result;
}

std::uint32_t HostReadFile(DicFileRec* file, void* buffer, std::uint32_t count, std::uint32_t) {
    HostFile* open = FileOf(file);
    if (open == nullptr || buffer == nullptr)
        return 0;
    if (!open->reading)
        return static_cast<std::uint32_t>(std::fread(buffer, 1, count, open->stream));
    if (open->view)
        return ReadFromView(*open, buffer, count);
    if (open->position != open->streamAt) {
        if (std::fseek(open->stream, static_cast<long>(open->position), SEEK_SET) != 0) {
            open->streamAt = -1;
            return 0;
        }
    }
    const std::size_t read = std::fread(buffer, 1, count, open->stream);
    open->position += static_cast<std::int64_t>(read);
    open->streamAt = open->position;
    return static_cast<std::uint32_t>(read);
}

// As fseek: a position before the start or an unknown origin fails and leaves the position;
// one past the end is allowed.
int HostSeekFile(DicFileRec* file, std::int32_t offset, std::uint32_t origin, std::uint32_t) {
    HostFile* open = FileOf(file);
    if (open == nullptr)
        return 0;
    if (!open->reading)
        return std::fseek(open->stream, offset, static_cast<int>(origin)) == 0 ? 1 : 0;
    const std::int64_t bases[] = {0, open->position, open->size};
    if (origin >= std::size(bases) || bases[origin] + offset < 0)
        return 0;
    open->position = bases[origin] + offset;
    return 1;
}

std::int32_t HostTellFile(DicFileRec* file) {
    HostFile* open = FileOf(file);
    if (open == nullptr)
        return -1;
    if (!open->reading)
        return static_cast<std::int32_t>(std::ftell(open->stream));
    return static_cast<std::int32_t>(open->position);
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
