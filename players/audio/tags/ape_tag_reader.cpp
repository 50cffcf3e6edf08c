// The Monkey's Audio header, in its two layouts.
//
// From version 3980 on: a 52-byte descriptor ("MAC ", version (16-bit), padding (16), descriptor
// bytes (32, must be 52), header bytes (32, must be 24), seek table, header data, frame data
// (two words), terminating data (32 each), MD5 (16)), then the 24-byte header: compression
// level (16), format flags (16), blocks per frame, final frame blocks, total frames (32 each),
// bits per sample, channels (16 each), sample rate (32).
// Before 3980: one 32-byte header: "MAC ", version, compression level, format flags, channels
// (16 each), sample rate, header bytes, terminating bytes, total frames, final frame blocks
// (32 each).
#include "ape_tag_reader.h"

#include "ape_tag.h"
#include "byte_cursor.h"
#include "byte_source.h"
#include "id3_reader.h"

#include <cstring>

namespace tunora {
namespace {

constexpr WORD kNewLayoutVersion = 3980;
constexpr DWORD kDescriptorBytes = 52;
constexpr DWORD kHeaderBytes = 24;
constexpr size_t kOldHeaderBytes = 32;

// Blocks per frame of the old layout, by version and compression level (4000 is "extra high").
DWORD OldBlocksPerFrame(WORD version, WORD compression) {
    if (version >= 3950)
        return 73728 * 4;
    if (version >= 3900 || (version >= 3800 && compression == 4000))
        return 73728;
    return 9216;
}

}  // namespace

void ApeTagReader::ReadMacHeader(ByteSource& source) {
    ReadId3(*this, source);
    std::uint64_t start = Id3v2TagSize();
    BYTE bytes[kDescriptorBytes + kHeaderBytes];
    if (!source.Seek(start) || !source.ReadExact(bytes, 6) || std::memcmp(bytes, "MAC ", 4) != 0)
        return;
    WORD version = ByteCursor(std::span<const BYTE>(bytes + 4, 2)).U16LE();

    DWORD channels = 0, rate = 0, totalFrames = 0, finalBlocks = 0, blocksPerFrame = 0;
    source.Seek(start);
    if (version >= kNewLayoutVersion) {
        if (!source.ReadExact(bytes, sizeof bytes))
            return;
        ByteCursor descriptor(std::span<const BYTE>(bytes, kDescriptorBytes));
        descriptor.Skip(8);
        if (descriptor.U32LE() != kDescriptorBytes || descriptor.U32LE() != kHeaderBytes)
            return;
        ByteCursor header(std::span<const BYTE>(bytes + kDescriptorBytes, kHeaderBytes));
        header.Skip(4);  // compression level, format flags
        blocksPerFrame = header.U32LE();
        finalBlocks = header.U32LE();
        totalFrames = header.U32LE();
        header.Skip(2);  // bits per sample
        channels = header.U16LE();
        rate = header.U32LE();
    } else {
        if (!source.ReadExact(bytes, kOldHeaderBytes))
            return;
        ByteCursor header(std::span<const BYTE>(bytes, kOldHeaderBytes));
        header.Skip(6);
        WORD compression = header.U16LE();
        header.Skip(2);
        channels = header.U16LE();
        rate = header.U32LE();
        header.Skip(8);
        totalFrames = header.U32LE();
        finalBlocks = header.U32LE();
        if (totalFrames == 0)
            return;
        blocksPerFrame = OldBlocksPerFrame(version, compression);
    }
    TagInfo& info = Info();
    info.channels = channels;
    info.sampleRateHz = rate;
    std::uint64_t blocks =
        totalFrames ? finalBlocks + std::uint64_t(totalFrames - 1) * blocksPerFrame : 0;
    std::uint64_t duration = rate ? blocks / rate : 0;
    info.durationSec = SaturateToDword(duration);
    info.bitRateBps = SaturateToDword(duration ? source.Size() * 8 / duration : 0);
}

bool ApeTagReader::Read(ByteSource& source) {
    ReadMacHeader(source);
    if (!ReadApeTag(*this, source))
        return false;
    Info().kind = MediaKind::Ape;
    return true;
}

}  // namespace tunora
