// The memory source, and the unzip library's I/O callbacks that call a source.
#include "zip/zip_source.h"

#include <ioapi.h>

#include <algorithm>
#include <cstring>

// Serves zip bytes from memory and adapts a byte source to the unzip library's I/O table. The
// source pointer goes in as the file name, OpenSource returns it as the stream, and later
// callbacks cast it back to reach the source's virtual methods. Read and Seek share one position;
// Seek may leave it past the end, where Read returns 0.
std::uint32_t MemoryZipSource::Read(void* buffer, std::uint32_t size) {
    if (m_position >= m_length)
        return 0;
    std::uint32_t count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(size, m_length - m_position));
    std::memcpy(buffer, m_base + m_position, count);
    m_position += count;
    return count;
}

long MemoryZipSource::Seek(std::uint64_t offset, int origin) {
    switch (origin) {
        case kFromStart:
            m_position = offset;
            return 0;
        case kFromCurrent:
            m_position += offset;
            return 0;
        case kFromEnd:
            // The unsigned sum wraps, so a negative offset converted to 64 bits steps back: length
            // 100 and -22 give 78.
            m_position = m_length + offset;
            return 0;
        default:
            return 19;
    }
}

namespace {

// Valid only while the pointer handed to unzOpen2_64 was a ZipSource pointer before it became
// void.
ZipSource* SourceOf(voidpf stream) {
    return static_cast<ZipSource*>(stream);
}

voidpf OpenSource(voidpf, const void* source, int) {
    return const_cast<void*>(source);
}

uLong ReadSource(voidpf, voidpf stream, void* buffer, uLong size) {
    // Clamped first, since the bare cast would turn a 64-bit size of 0x100000000 into 0.
    return SourceOf(stream)->Read(buffer,
                                  static_cast<std::uint32_t>(std::min<uLong>(size, 0xFFFFFFFFu)));
}

uLong WriteSource(voidpf, voidpf, const void*, uLong) {
    return 0;  // the reader never writes
}

ZPOS64_T TellSource(voidpf, voidpf stream) {
    return SourceOf(stream)->Tell();
}

long SeekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    return SourceOf(stream)->Seek(offset, origin);
}

int CloseSource(voidpf, voidpf) {
    return 0;
}

int SourceError(voidpf, voidpf stream) {
    return SourceOf(stream)->Failed() ? 1 : 0;
}

}  // namespace

void FillZipSourceFunctions(zlib_filefunc64_def_s* functions) {
    functions->zopen64_file = OpenSource;
    functions->zread_file = ReadSource;
    functions->zwrite_file = WriteSource;
    functions->ztell64_file = TellSource;
    functions->zseek64_file = SeekSource;
    functions->zclose_file = CloseSource;
    functions->zerror_file = SourceError;
    functions->opaque = nullptr;
}
