// The ASF container as the kit writes it: one audio stream, data packets of one fixed size
// that each carry one whole encoded frame, and a 512-byte header (header object, file
// properties, stream properties, header extension, padding, then the data object's head)
// that is built last, when the packet count and duration are known.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace wmaenc {

// What the stream properties say of the encoded audio.
struct AsfAudioFormat {
    std::uint16_t formatTag;  // 0x0161: WMA version 2
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint32_t bytesPerSecond;
    std::uint16_t blockAlign;  // bytes of one encoded frame
    std::vector<std::uint8_t> codecData;
};

// Per-packet overhead of AppendAsfPacket: 13 bytes of packet head, 15 of payload head.
inline constexpr std::uint32_t kAsfPacketOverhead = 28;

// Appends one data packet of `packetBytes` holding `frame` (object number `objectNumber`,
// presented at `timeMs`), padded with zeros. False when the frame does not fit.
bool AppendAsfPacket(std::vector<std::uint8_t>& out, std::uint32_t packetBytes,
                     std::span<const std::uint8_t> frame, std::uint8_t objectNumber,
                     std::uint32_t timeMs);

// The file's first 512 bytes for `packets` packets of `packetBytes` lasting `duration100ns`.
// Empty when the stream properties do not fit (codec data too long).
std::vector<std::uint8_t> BuildAsfHeader(const AsfAudioFormat& format, std::uint32_t packetBytes,
                                         std::uint64_t packets, std::uint64_t duration100ns);

}  // namespace wmaenc
