// The WavPack reader. Block header (32 bytes): "wvpk", block size (32-bit LE, the bytes after
// these 8), version (16), track and index (8 each), total samples, block index, block samples,
// flags, CRC (32 each). Flags: bits 0..1 bytes per sample - 1, bit 2 mono, bit 11 the first
// block of a frame (a frame of more than two channels has several blocks), bits 18..22 bits
// per sample - 1, bits 23..26 the sample-rate index.
#include "wavpack_tag_reader.h"

#include "ape_tag.h"
#include "byte_cursor.h"
#include "byte_source.h"

#include <optional>

namespace tunora {
namespace {

constexpr size_t kBlockHeaderBytes = 32;
constexpr DWORD kUnknownSamples = 0xFFFFFFFF;
constexpr DWORD kMonoFlag = 1u << 2;
constexpr DWORD kInitialBlockFlag = 1u << 11;

constexpr DWORD kSampleRates[16] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                    32000, 44100, 48000, 64000, 88200, 96000, 192000, 0};

struct WavPackBlock {
    std::uint64_t offset;
    DWORD blockBytes;  // after the first 8 bytes
    DWORD totalSamples;
    DWORD blockIndex;
    DWORD blockSamples;
    DWORD flags;
};

// The next block at or after from: the first "wvpk" whose header the file holds.
std::optional<WavPackBlock> FindBlock(ByteWindow& window, std::uint64_t from) {
    for (std::uint64_t pos = from;; ++pos) {
        int b = window.At(pos);
        if (b < 0)
            return std::nullopt;
        if (b != 'w')
            continue;
        BYTE header[kBlockHeaderBytes];
        if (!window.Copy(pos, header, 4))
            return std::nullopt;
        if (header[1] != 'v' || header[2] != 'p' || header[3] != 'k')
            continue;
        if (!window.Copy(pos, header, sizeof header))
            return std::nullopt;
        ByteCursor cursor(header);
        cursor.Skip(4);
        WavPackBlock block{pos, cursor.U32LE(), 0, 0, 0, 0};
        cursor.Skip(4);  // version, track, index
        block.totalSamples = cursor.U32LE();
        block.blockIndex = cursor.U32LE();
        block.blockSamples = cursor.U32LE();
        block.flags = cursor.U32LE();
        return block;
    }
}

}  // namespace

bool WavPackTagReader::Read(ByteSource& source) {
    ReadMacHeader(source);
    ReadApeTag(*this, source);
    TagInfo& info = Info();
    info.kind = MediaKind::WavPack;

    ByteWindow window(source);
    auto first = FindBlock(window, 0);
    if (!first)
        return false;
    std::uint64_t samples = 0, bytes = 0;
    if (first->blockIndex == 0 && first->totalSamples != kUnknownSamples) {
        samples = first->totalSamples;
        std::uint64_t tagBytes = Id3v2TagSize();
        bytes = source.Size() > tagBytes ? source.Size() - tagBytes : 0;
    } else {
        // Only the first block of each frame counts its samples: the other blocks of a frame
        // carry further channels of the same samples.
        for (auto block = first; block; block = FindBlock(window, block->offset + 8 + block->blockBytes)) {
            if (block->flags & kInitialBlockFlag)
                samples += block->blockSamples;
            bytes += block->blockBytes;
        }
    }
    DWORD flags = first->flags;
    DWORD rate = kSampleRates[(flags >> 23) & 0x0F];
    info.channels = (flags & kMonoFlag) ? 1 : 2;
    info.sampleRateHz = rate;
    info.byteCount = SaturateToDword(bytes);
    std::uint64_t duration = rate ? samples / rate : 0;
    info.durationSec = SaturateToDword(duration);
    info.bitRateBps = SaturateToDword(duration ? bytes * 8 / duration : 0);

    DWORD bytesPerSample = (flags & 3) + 1;
    DWORD bitsPerSample = ((flags >> 18) & 0x1F) + 1;
    return bytesPerSample <= 2 && bitsPerSample <= 16;
}

}  // namespace tunora
