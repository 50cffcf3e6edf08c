// Block reading through the host's file callbacks, with every size checked against the file
// and the engine's limits before anything is allocated.
#include "engine/dic_block_reader.h"

#include "engine/dic_alloc.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_lzma.h"

#include <algorithm>

namespace {

struct BlockHeader {
    std::uint32_t packedSize;
    std::uint32_t unpackedSize;
    std::uint32_t recordCount;
};

std::uint32_t Le(const std::uint8_t* p, std::uint32_t bytes) {
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return value;
}

// The LZMA decoder's result as an engine code.
DicStatus LzmaStatus(int result) {
    switch (result) {
        case 0:
            return kDicOk;
        case -1:
            return kDicErrLzmaArgument;
        case -2:
            return kDicErrLzma2;
        case -3:
            return kDicErrLzma3;
        case -4:
            return kDicErrLzma4;
        default:
            return kDicErrUnexpected;
    }
}

// Sizes no valid block has. The device trusted them: a stored block shorter than its stated
// unpacked size was copied past its end, and huge sizes were allocated as stated.
DicStatus CheckSizes(const BlockHeader& header, std::uint32_t method, std::uint32_t available) {
    if (method != kDicPackStored && method != kDicPackLzma)
        return kDicErrUnpack;
    if (header.unpackedSize > kDicMaxBlockBytes)
        return kDicErrUnpack;
    if (method == kDicPackStored && header.packedSize < header.unpackedSize)
        return kDicErrUnpack;
    if (header.packedSize > available)
        return kDicErrRead;
    return kDicOk;
}

// Unpacks a read buffer that holds kDicLzmaSlackBytes after its packed bytes; the slack is
// zeroed first, so what the decoder reads there is the same on every run.
DicStatus UnpackWithSlack(DicEngine* engine, std::uint32_t method, std::uint8_t* packed,
                          std::uint32_t packedSize, std::uint8_t* output,
                          std::uint32_t unpackedSize) {
    std::fill_n(packed + packedSize, kDicLzmaSlackBytes, 0);
    return DicUnpack(engine, method, packed, packedSize, kDicLzmaSlackBytes, output,
                     unpackedSize);
}

}  // namespace

DicStatus DicFileSize(DicEngine* engine, DicFileRec* file, std::uint32_t* size) {
    const DicHostFunctions& host = engine->host;
    if (!host.seek(file, 0, kDicSeekEnd, 0))
        return kDicErrSeek;
    const std::int32_t end = host.tell(file);
    if (end < 0 || !host.seek(file, 0, kDicSeekStart, 0))
        return kDicErrSeek;
    *size = static_cast<std::uint32_t>(end);
    return kDicOk;
}

DicStatus DicUnpack(DicEngine* engine, std::uint32_t method, const std::uint8_t* packed,
                    std::uint32_t packedSize, std::uint32_t slackBytes, std::uint8_t* output,
                    std::uint32_t unpackedSize) {
    if (method == kDicPackStored) {
        if (packedSize < unpackedSize)
            return kDicErrUnpack;
        for (std::uint32_t i = 0; i < unpackedSize; ++i)
            output[i] = packed[i];
        return kDicOk;
    }
    if (method != kDicPackLzma)
        return kDicErrUnpack;
    std::uint32_t produced = unpackedSize;
    const int result = DicLzmaDecode(engine->host.malloc, engine->host.free, packed, packedSize,
                                     slackBytes, output, &produced);
    if (result == 0 && produced != unpackedSize)
        return kDicErrUnexpected;  // the stream holds less than the block header states
    return LzmaStatus(result);
}

DicStatus DicReadBlock(DicEngine* engine, DicFileRec* file, std::uint32_t fileOffset,
                       DicBlockRecord* block, std::uint32_t method, std::uint32_t headerKind) {
    const DicHostFunctions& host = engine->host;
    *block = DicBlockRecord{nullptr, 0, 0, 0};

    std::uint32_t fileSize = 0;
    if (DicStatus status = DicFileSize(engine, file, &fileSize))
        return status;
    if (fileOffset > 0x7FFFFFFFu ||
        !host.seek(file, static_cast<std::int32_t>(fileOffset), kDicSeekStart, 0))
        return kDicErrSeek;
    const std::uint32_t fieldBytes = headerKind == 4 ? 4 : 2;
    std::uint8_t raw[12];
    if (host.read(file, raw, fieldBytes * 3, 0) != fieldBytes * 3)
        return kDicErrRead;
    const BlockHeader header{Le(raw, fieldBytes), Le(raw + fieldBytes, fieldBytes),
                             Le(raw + 2 * fieldBytes, fieldBytes)};
    const std::uint32_t dataStart = fileOffset + fieldBytes * 3;
    const std::uint32_t available = dataStart <= fileSize ? fileSize - dataStart : 0;
    if (DicStatus status = CheckSizes(header, method, available))
        return status;

    // The read buffer has the decoder's slack after the packed bytes; the sizes were checked
    // against the file above, so adding it cannot wrap.
    auto* packed = static_cast<std::uint8_t*>(
        DicAlloc(host.malloc, header.packedSize + kDicLzmaSlackBytes, kDicSiteReadBuffer));
    auto* data = static_cast<std::uint8_t*>(
        DicAlloc(host.malloc, header.unpackedSize + 2, kDicSiteDecodedBlock));
    DicStatus status = kDicOk;
    if (packed == nullptr || data == nullptr)
        status = kDicErrNoMemory;
    else if (header.packedSize > 0 &&
             host.read(file, packed, header.packedSize, 0) != header.packedSize)
        status = kDicErrRead;
    else
        status = UnpackWithSlack(engine, method, packed, header.packedSize, data,
                                 header.unpackedSize);

    DicFreeAs(host.free, packed);
    if (status != kDicOk) {
        DicFreeAs(host.free, data);
        return status;
    }
    // Two zero bytes end the block as text in either form.
    data[header.unpackedSize] = 0;
    data[header.unpackedSize + 1] = 0;
    *block = DicBlockRecord{data, header.unpackedSize, header.recordCount, 0};
    return kDicOk;
}
