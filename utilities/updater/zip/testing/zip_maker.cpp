// Zips written into a byte vector through minizip's I/O table.
#include "zip/testing/zip_maker.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// Builds test zips and test data in memory. MakeZip hands minizip a table of callbacks whose
// opaque pointer is a Sink on its own stack; minizip then writes, seeks and asks for the position
// as if the growing vector were a file, and the vector is the result. The Sink must outlive the
// zipClose call, which still writes the directory. The other two functions make extra fields and
// repeatable content for the items.
struct Sink {
    std::vector<BYTE> bytes;
    std::uint64_t position = 0;
};

// Returning the opaque pointer makes the Sink the stream that the other callbacks receive. A null
// return would mean that opening failed.
voidpf OpenSink(voidpf opaque, const void*, int) {
    return opaque;
}

uLong ReadSink(voidpf, voidpf stream, void* buffer, uLong size) {
    Sink& sink = *static_cast<Sink*>(stream);
    // Besides marking the end, this keeps the subtraction below from wrapping when the position
    // lies past the data.
    if (sink.position >= sink.bytes.size())
        return 0;
    uLong count =
        static_cast<uLong>(std::min<std::uint64_t>(size, sink.bytes.size() - sink.position));
    std::memcpy(buffer, sink.bytes.data() + sink.position, count);
    sink.position += count;
    return count;
}

uLong WriteSink(voidpf, voidpf stream, const void* buffer, uLong size) {
    Sink& sink = *static_cast<Sink*>(stream);
    // Grows only when needed: minizip seeks back to fill in the CRC and sizes of a local header,
    // and that overwrite must keep the bytes behind it.
    if (sink.bytes.size() < sink.position + size)
        sink.bytes.resize(sink.position + size);
    std::memcpy(sink.bytes.data() + sink.position, buffer, size);
    sink.position += size;
    return size;
}

ZPOS64_T TellSink(voidpf, voidpf stream) {
    return static_cast<Sink*>(stream)->position;
}

long SeekSink(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    Sink& sink = *static_cast<Sink*>(stream);
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            sink.position = offset;
            return 0;
        case ZLIB_FILEFUNC_SEEK_CUR:
            // The offset is unsigned, so a move backwards arrives as a wrapped value, and the
            // wrapping addition still lands on the right position.
            sink.position += offset;
            return 0;
        case ZLIB_FILEFUNC_SEEK_END:
            sink.position = sink.bytes.size() + offset;
            return 0;
    }
    return -1;
}

int CloseSink(voidpf, voidpf) {
    return 0;
}

int SinkError(voidpf, voidpf) {
    return 0;
}

}  // namespace

std::vector<BYTE> MakeZip(const std::vector<ZipMakerItem>& items) {
    Sink sink;
    zlib_filefunc64_def functions{OpenSink, ReadSink,  WriteSink, TellSink,
                                  SeekSink, CloseSink, SinkError, &sink};
    // The name only reaches OpenSink, which ignores it.
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return {};
    bool ok = true;
    for (const ZipMakerItem& item : items) {
        zip_fileinfo info{};
        info.dosDate = item.dosDateTime;
        info.external_fa = item.externalAttributes;
        const void* extra = item.localExtra.empty() ? nullptr : item.localExtra.data();
        // After a failure the short circuit skips all further item calls. The negative window bits
        // ask for raw deflate data, as zips hold it. No password is given, so an item flagged as
        // encrypted still holds plain data.
        ok = ok && zipOpenNewFileInZip4_64(zip, item.name.c_str(), &info, extra,
                                           static_cast<uInt>(item.localExtra.size()), nullptr, 0,
                                           nullptr, item.method, item.level, 0, -MAX_WBITS,
                                           DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                           item.versionMadeBy, item.flags, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, item.data.data(),
                                       static_cast<unsigned>(item.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that it runs, and frees the writer, even after an item failed.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        return {};
    return sink.bytes;
}

std::vector<BYTE> MakeUtExtraBlock(BYTE flags, std::initializer_list<std::uint32_t> times) {
    // The size counts the flags byte and the times, not the 4 bytes of id and size. One time of
    // 1000 gives 55 54 05 00, the flags, then E8 03 00 00. The flags are not matched against the
    // number of times, so contradictory blocks can be made.
    std::size_t size = 1 + 4 * times.size();
    std::vector<BYTE> block = {'U', 'T', static_cast<BYTE>(size), static_cast<BYTE>(size >> 8),
                               flags};
    for (std::uint32_t t : times) {
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<BYTE>(t >> (8 * i)));
    }
    return block;
}

std::vector<BYTE> MakeMixedBytes(std::size_t count, std::uint32_t seed) {
    // The standard fixes the output of mt19937 but not of its distributions, so plain remainders
    // keep the bytes equal on every platform.
    std::mt19937 random(seed);
    static const char kWords[] = "the quick brown fox jumps over the lazy dog 0123456789 ";
    std::vector<BYTE> bytes;
    bytes.reserve(count);
    while (bytes.size() < count) {
        std::size_t run = 64 + random() % 4096;
        bool text = random() % 3 != 0;
        // The -1 leaves out the terminating zero of the word list.
        for (std::size_t i = 0; i < run && bytes.size() < count; ++i)
            bytes.push_back(text ? kWords[random() % (sizeof kWords - 1)]
                                 : static_cast<BYTE>(random()));
    }
    return bytes;
}
