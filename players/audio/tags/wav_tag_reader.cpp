// The WAV reader. RIFF layout: "RIFF", size, "WAVE", then chunks of a 4-character id, a 32-bit
// LE size and the data, padded to an even length (the pad byte is not counted in the size).
// "fmt ": format tag, channels (16-bit each), samples per second, average bytes per second
// (32-bit each), block align, bits per sample (16-bit each).
#include "wav_tag_reader.h"

#include "byte_cursor.h"
#include "byte_source.h"

#include <cstring>

namespace tunora {
namespace {

constexpr size_t kFormatBytes = 16;

struct WavFormatKind {
    WORD formatTag;
    MediaKind kind;
};
constexpr WavFormatKind kFormats[] = {
    {1, MediaKind::WavPcm}, {2, MediaKind::WavMsAdpcm}, {17, MediaKind::WavImaAdpcm}};

}  // namespace

bool WavTagReader::Read(ByteSource& source) {
    TagInfo& info = Info();
    info.fileSize = SaturateToDword(source.Size());
    info.frameCount = 0;
    info.variableBitRate = 0;
    info.bitRateBps = 0;

    BYTE riff[12];
    if (!source.Seek(0) || !source.ReadExact(riff, sizeof riff) ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    for (;;) {
        BYTE chunk[8];
        if (!source.ReadExact(chunk, sizeof chunk))
            return false;
        DWORD size = ByteCursor(std::span<const BYTE>(chunk + 4, 4)).U32LE();
        if (std::memcmp(chunk, "fmt ", 4) == 0)
            break;
        if (!source.Skip(std::uint64_t(size) + (size & 1)))
            return false;
    }
    BYTE format[kFormatBytes];
    if (!source.ReadExact(format, sizeof format))
        return false;
    ByteCursor cursor(format);
    WORD formatTag = cursor.U16LE();
    WORD channels = cursor.U16LE();
    DWORD rate = cursor.U32LE();
    DWORD averageBytesPerSecond = cursor.U32LE();
    const WavFormatKind* match = nullptr;
    for (const WavFormatKind& f : kFormats)
        if (f.formatTag == formatTag)
            match = &f;
    if (!match)
        return false;
    info.kind = match->kind;
    info.channels = channels;
    info.sampleRateHz = rate;
    std::uint64_t bitRate = std::uint64_t(averageBytesPerSecond) * 8;
    info.bitRateBps = SaturateToDword(bitRate);
    info.durationSec = SaturateToDword(bitRate ? source.Size() * 8 / bitRate : 0);
    return true;
}

}  // namespace tunora
