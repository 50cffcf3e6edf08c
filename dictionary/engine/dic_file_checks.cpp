// The optional checks of a whole database file: its 13-byte trailer and its checksum.
#include "engine/dic_header_reader.h"

#include "engine/dic_alloc.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"

namespace {

constexpr char kTrailerMagic[] = "QUILONDicDB";
constexpr std::uint32_t kTrailerBytes = 13;
constexpr std::uint32_t kChunkBytes = 0x14000;

}  // namespace

DicStatus DicCheckTrailer(DicEngine* engine, DicDatabase* database) {
    if (engine == nullptr || database == nullptr)
        return kDicErrNullArgument;
    const DicHostFunctions& host = engine->host;
    if (!host.seek(&database->file, -static_cast<std::int32_t>(kTrailerBytes), 2, 0))
        return kDicErrSeek;
    std::uint8_t magic[11];
    if (host.read(&database->file, magic, sizeof(magic), 0) != sizeof(magic))
        return kDicErrRead;
    for (std::uint32_t i = 0; i < sizeof(magic); ++i) {
        if (magic[i] != static_cast<std::uint8_t>(kTrailerMagic[i]))
            return kDicErrBadTrailer;
    }
    return kDicOk;
}

DicStatus DicCheckFileSum(DicEngine* engine, DicDatabase* database) {
    const DicHostFunctions& host = engine->host;
    if (!host.seek(&database->file, 0, 0, 0))
        return kDicErrSeek;
    auto* chunk =
        static_cast<std::uint8_t*>(DicAlloc(host.malloc, kChunkBytes, kDicSiteReadBuffer));
    if (chunk == nullptr)
        return kDicErrNoMemory;
    // Each full chunk adds all but its last two bytes and steps back over them, so the stored
    // sum is always the last two bytes of the last, shorter read.
    std::uint32_t sum = 0;
    DicStatus status = kDicOk;
    for (;;) {
        const std::uint32_t got = host.read(&database->file, chunk, kChunkBytes, 0);
        if (got == kChunkBytes) {
            for (std::uint32_t i = 0; i < kChunkBytes - 2; ++i)
                sum += chunk[i];
            if (!host.seek(&database->file, -2, 1, 0)) {
                status = kDicErrSeek;
                break;
            }
            continue;
        }
        // A file of fewer than two bytes has no sum to compare with.
        if (got < 2) {
            status = kDicErrFileSum;
            break;
        }
        for (std::uint32_t i = 0; i + 2 < got; ++i)
            sum += chunk[i];
        const std::uint32_t stored = chunk[got - 2] | (chunk[got - 1] << 8);
        status = (sum & 0xFFFF) == stored ? kDicOk : kDicErrFileSum;
        break;
    }
    DicFreeAs(host.free, chunk);
    return status;
}
