// The Musepack reader. Stream-version 7 header (32 bytes): "MP+" and the version in the low
// four bits of byte 3, frame count (32-bit LE at 4), sample-rate index in bits 0..1 of byte 10,
// the gapless flag in bit 7 of byte 19 with the last frame's samples in the next 11 bits.
#include "mpc_tag_reader.h"

#include "ape_tag.h"
#include "byte_cursor.h"
#include "byte_source.h"
#include "id3_reader.h"

#include <cstring>

namespace tunora {
namespace {

constexpr size_t kHeaderBytes = 32;
constexpr DWORD kSamplesPerFrame = 1152;
// Samples of decoder delay a stream without the gapless flag loses.
constexpr std::int64_t kDecoderDelaySamples = 481;
constexpr DWORD kSampleRates[4] = {44100, 48000, 37800, 32000};

}  // namespace

bool MpcTagReader::Read(ByteSource& source) {
    ReadId3(*this, source);
    std::uint64_t start = Id3v2TagSize();
    BYTE h[kHeaderBytes];
    bool header = source.Seek(start) && source.ReadExact(h, sizeof h) &&
                  std::memcmp(h, "MP+", 3) == 0 && (h[3] & 0x0F) <= 7;
    TagInfo& info = Info();
    if (header) {
        info.channels = 2;
        if ((h[3] & 0x0F) == 7) {
            DWORD frames = ByteCursor(std::span<const BYTE>(h + 4, 4)).U32LE();
            DWORD rate = kSampleRates[h[10] & 3];
            info.sampleRateHz = rate;
            std::int64_t samples = std::int64_t(frames) * kSamplesPerFrame - kDecoderDelaySamples;
            if (h[19] & 0x80) {
                DWORD lastFrameSamples = ((h[19] & 0x7F) << 4) | (h[20] >> 4);
                if (lastFrameSamples == 0)
                    lastFrameSamples = kSamplesPerFrame;
                samples = std::int64_t(frames) * kSamplesPerFrame -
                          (kSamplesPerFrame - lastFrameSamples);
            }
            std::uint64_t audioBytes = source.Size() - std::min(source.Size(), start);
            info.bitRateBps = samples > 0 ? SaturateToDword(audioBytes * rate * 8 /
                                                            std::uint64_t(samples))
                                          : 0;
        } else {
            info.sampleRateHz = 44100;
            info.bitRateBps = (DWORD(h[3]) + 256) * 1000;
        }
    }
    ReadApeTag(*this, source);
    if (!header)
        return false;
    info.kind = MediaKind::Musepack;
    return true;
}

}  // namespace tunora
