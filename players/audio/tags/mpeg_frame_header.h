// MPEG audio frame headers (MPEG-1, MPEG-2 and MPEG 2.5; Layers I, II and III): the four
// header bytes decoded, with the standard bit-rate and sample-rate tables and the frame length.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tunora {

enum class MpegVersion : BYTE { V25 = 0, Reserved = 1, V2 = 2, V1 = 3 };

struct MpegFrameHeader {
    bool sync;  // the first eleven bits are set
    MpegVersion version;
    BYTE layerBits;     // 1 Layer III, 2 Layer II, 3 Layer I, 0 reserved
    BYTE bitRateIndex;  // 1..14 name a rate; 0 free format, 15 invalid
    BYTE rateIndex;     // 0..2; 3 reserved
    BYTE padding;
    BYTE channelMode;   // 3 mono

    static MpegFrameHeader Decode(const BYTE bytes[4]);
    // Sync, a version, a layer, a bit rate 1..14 and a sample rate: a frame that can be sized.
    bool IsUsable() const;
    DWORD BitRateBps() const;   // 0 unless the indexes are usable
    DWORD SampleRateHz() const;
    DWORD Channels() const { return channelMode == 3 ? 1 : 2; }
    // Bytes of the whole frame, header included; 0 when the header is not usable.
    DWORD FrameBytes() const;
    bool SameStream(const MpegFrameHeader& other) const {
        return version == other.version && layerBits == other.layerBits &&
               rateIndex == other.rateIndex;
    }
};

// 0xFF followed by a byte whose top three bits are set.
inline bool IsFrameSync(BYTE first, BYTE second) {
    return first == 0xFF && (second & 0xE0) == 0xE0;
}

}  // namespace tunora
