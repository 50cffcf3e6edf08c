// One encoder of the kit: FFmpeg's WMA version 2 encoder fed 2048-sample frames of 16-bit PCM,
// each encoded frame wrapped in one ASF data packet, and the count and duration kept for the
// header that the caller asks for at the end.
#pragma once

#include "asf_layout.h"

#include <wma_encoder_kit.h>

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace wmaenc {

class WmaEncoder {
public:
    // Null when the settings are not ones the kit encodes (16-bit, 1 or 2 channels, the frame
    // length the encoder uses at that rate) or the encoder does not open.
    static std::unique_ptr<WmaEncoder> Create(const WmaEncSettings& settings);
    ~WmaEncoder();
    WmaEncoder(const WmaEncoder&) = delete;
    WmaEncoder& operator=(const WmaEncoder&) = delete;

    // Encodes one frame; the packets it gives are appended to `out` (at most `capacity` bytes
    // in all). A kWmaEnc result.
    int EncodeFrame(const std::int16_t* pcm, std::uint8_t* out, std::uint32_t capacity,
                    std::uint32_t* written);
    // The 512-byte header for what was encoded so far; empty when it cannot be built.
    const std::vector<std::uint8_t>& Finish();

    std::uint32_t PacketBytes() const { return m_packetBytes; }

private:
    WmaEncoder() = default;
    bool Open(const WmaEncSettings& settings);
    int Drain(std::uint8_t* out, std::uint32_t capacity, std::uint32_t* written);

    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    AsfAudioFormat m_format{};
    std::uint32_t m_samplesPerFrame = 0;
    std::uint32_t m_packetBytes = 0;
    std::uint64_t m_packets = 0;
    std::vector<std::uint8_t> m_staging;
    std::vector<std::uint8_t> m_header;
};

}  // namespace wmaenc
