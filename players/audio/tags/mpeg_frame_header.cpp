// Decoding of MPEG audio frame headers.
#include "mpeg_frame_header.h"

namespace tunora {
namespace {

// kbit/s by [MPEG-1 or not][layer: 0 I, 1 II, 2 III][bit-rate index].
constexpr WORD kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

// Hz by version (2.5, reserved, 2, 1) and rate index.
constexpr DWORD kSampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

}  // namespace

MpegFrameHeader MpegFrameHeader::Decode(const BYTE bytes[4]) {
    MpegFrameHeader h{};
    h.sync = IsFrameSync(bytes[0], bytes[1]);
    h.version = static_cast<MpegVersion>((bytes[1] >> 3) & 3);
    h.layerBits = (bytes[1] >> 1) & 3;
    h.bitRateIndex = bytes[2] >> 4;
    h.rateIndex = (bytes[2] >> 2) & 3;
    h.padding = (bytes[2] >> 1) & 1;
    h.channelMode = bytes[3] >> 6;
    return h;
}

bool MpegFrameHeader::IsUsable() const {
    return sync && version != MpegVersion::Reserved && layerBits != 0 && bitRateIndex >= 1 &&
           bitRateIndex <= 14 && rateIndex != 3;
}

DWORD MpegFrameHeader::BitRateBps() const {
    if (!IsUsable())
        return 0;
    int layer = 3 - layerBits;
    return DWORD(kBitRates[version == MpegVersion::V1 ? 0 : 1][layer][bitRateIndex]) * 1000;
}

DWORD MpegFrameHeader::SampleRateHz() const {
    if (version == MpegVersion::Reserved || rateIndex == 3)
        return 0;
    return kSampleRates[static_cast<int>(version)][rateIndex];
}

// Layer I: (12 x bit rate / sample rate + padding) slots of 4 bytes. Layer II always carries
// 1152 samples (144 x bit rate / sample rate bytes); Layer III 1152 in MPEG-1 and 576 in
// MPEG-2 and 2.5 (72 x bit rate / sample rate).
DWORD MpegFrameHeader::FrameBytes() const {
    if (!IsUsable())
        return 0;
    DWORD kbps = BitRateBps() / 1000;
    DWORD rate = SampleRateHz();
    if (layerBits == 3)
        return (kbps * 12000 / rate + padding) * 4;
    DWORD factor = (layerBits == 1 && version != MpegVersion::V1) ? 72000 : 144000;
    return kbps * factor / rate + padding;
}

}  // namespace tunora
