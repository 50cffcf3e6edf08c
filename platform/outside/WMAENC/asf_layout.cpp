// Writes ASF objects byte by byte in the container's little-endian order; GUIDs are stored
// with their first three fields little-endian, as the format does.
#include "asf_layout.h"

#include <array>
#include <string_view>

namespace wmaenc {

namespace {

using Guid = std::array<std::uint8_t, 16>;

// "75B22630-668E-11CF-A6D9-00AA0062CE6C" as its 16 stored bytes.
constexpr Guid GuidOf(std::string_view text) {
    auto hex = [](char c) -> std::uint8_t { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::array<std::uint8_t, 16> plain{};
    int n = 0;
    for (std::size_t i = 0; i + 1 < text.size() && n < 16; ++i) {
        if (text[i] == '-')
            continue;
        plain[n++] = std::uint8_t(hex(text[i]) << 4 | hex(text[i + 1]));
        ++i;
    }
    return {plain[3], plain[2], plain[1],  plain[0],  plain[5],  plain[4],  plain[7],  plain[6],
            plain[8], plain[9], plain[10], plain[11], plain[12], plain[13], plain[14], plain[15]};
}

constexpr Guid kHeaderObject = GuidOf("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kFileProperties = GuidOf("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr Guid kStreamProperties = GuidOf("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
constexpr Guid kHeaderExtension = GuidOf("5FBF03B5-A92E-11CF-8EE3-00C00C205365");
constexpr Guid kHeaderExtensionReserved = GuidOf("ABD3D211-A9BA-11CF-8EE6-00C00C205365");
constexpr Guid kPaddingObject = GuidOf("1806D474-CADF-4509-A4BA-9AABCB96AAE8");
constexpr Guid kDataObject = GuidOf("75B22636-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kAudioMedia = GuidOf("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
constexpr Guid kNoErrorCorrection = GuidOf("20FB5700-5B55-11CF-A8FD-00805F5C442B");
// The file's own id; every recording may share it (players only compare it between objects).
constexpr Guid kFileId = GuidOf("4E454D41-5256-4F58-4341-505245434F52");

// Sizes of the fixed objects; the padding object takes what the 512 bytes leave.
constexpr std::uint32_t kHeaderObjectHead = 30;
constexpr std::uint32_t kFilePropertiesBytes = 104;
constexpr std::uint32_t kStreamPropertiesHead = 78;
constexpr std::uint32_t kWaveFormatBytes = 18;
constexpr std::uint32_t kHeaderExtensionBytes = 46;
constexpr std::uint32_t kObjectHead = 24;
constexpr std::uint32_t kDataObjectHead = 50;
constexpr std::uint32_t kHeaderBytes = 512;

// File properties flags: bit 1 "seekable".
constexpr std::uint32_t kSeekable = 0x02;

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_out(out) {}
    void U8(std::uint32_t v) { m_out.push_back(std::uint8_t(v)); }
    void U16(std::uint32_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }
    void Bytes(std::span<const std::uint8_t> b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
    void Zeros(std::size_t n) { m_out.insert(m_out.end(), n, 0); }
    void Object(const Guid& guid, std::uint64_t size) {
        Bytes(guid);
        U64(size);
    }

private:
    void Le(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            m_out.push_back(std::uint8_t(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& m_out;
};

// Packet head flags: error correction data present (2 bytes); then a length-type byte with a
// WORD padding length and no packet length (the size is the file's fixed one); then property
// flags: replicated data length BYTE, offset into the object DWORD, object number BYTE, stream
// number BYTE.
constexpr std::uint8_t kErrorCorrectionFlags = 0x82;
constexpr std::uint8_t kLengthTypeFlags = 0x10;
constexpr std::uint8_t kPropertyFlags = 0x5D;
constexpr std::uint8_t kKeyFrameStream1 = 0x81;
constexpr std::uint8_t kReplicatedBytes = 8;  // object size and presentation time

}  // namespace

bool AppendAsfPacket(std::vector<std::uint8_t>& out, std::uint32_t packetBytes,
                     std::span<const std::uint8_t> frame, std::uint8_t objectNumber,
                     std::uint32_t timeMs) {
    if (packetBytes < kAsfPacketOverhead || frame.size() > packetBytes - kAsfPacketOverhead)
        return false;
    std::uint32_t padding = packetBytes - kAsfPacketOverhead - std::uint32_t(frame.size());
    Writer w(out);
    w.U8(kErrorCorrectionFlags);
    w.U16(0);
    w.U8(kLengthTypeFlags);
    w.U8(kPropertyFlags);
    w.U16(padding);
    w.U32(timeMs);  // send time
    w.U16(0);       // duration
    w.U8(kKeyFrameStream1);
    w.U8(objectNumber);
    w.U32(0);  // offset into the media object: the whole frame is here
    w.U8(kReplicatedBytes);
    w.U32(std::uint32_t(frame.size()));
    w.U32(timeMs);
    w.Bytes(frame);
    w.Zeros(padding);
    return true;
}

std::vector<std::uint8_t> BuildAsfHeader(const AsfAudioFormat& format, std::uint32_t packetBytes,
                                         std::uint64_t packets, std::uint64_t duration100ns) {
    std::uint32_t streamBytes =
        kStreamPropertiesHead + kWaveFormatBytes + std::uint32_t(format.codecData.size());
    std::uint32_t fixed = kHeaderObjectHead + kFilePropertiesBytes + streamBytes +
                          kHeaderExtensionBytes + kObjectHead + kDataObjectHead;
    if (fixed > kHeaderBytes)
        return {};
    std::uint32_t paddingBytes = kHeaderBytes - fixed + kObjectHead;
    std::uint64_t dataBytes = kDataObjectHead + packets * packetBytes;

    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes);
    Writer w(out);
    w.Object(kHeaderObject, kHeaderBytes - kDataObjectHead);
    w.U32(4);  // file properties, stream properties, header extension, padding
    w.U8(1);
    w.U8(2);

    w.Object(kFileProperties, kFilePropertiesBytes);
    w.Bytes(kFileId);
    w.U64(kHeaderBytes - kDataObjectHead + dataBytes);
    w.U64(0);  // creation date: not known to the kit
    w.U64(packets);
    w.U64(duration100ns);  // play duration (no preroll)
    w.U64(duration100ns);  // send duration
    w.U64(0);              // preroll in ms
    w.U32(kSeekable);
    w.U32(packetBytes);
    w.U32(packetBytes);
    w.U32(format.bytesPerSecond * 8);

    w.Object(kStreamProperties, streamBytes);
    w.Bytes(kAudioMedia);
    w.Bytes(kNoErrorCorrection);
    w.U64(0);  // time offset
    w.U32(kWaveFormatBytes + std::uint32_t(format.codecData.size()));
    w.U32(0);  // error correction data
    w.U16(1);  // stream number 1
    w.U32(0);
    w.U16(format.formatTag);
    w.U16(format.channels);
    w.U32(format.sampleRate);
    w.U32(format.bytesPerSecond);
    w.U16(format.blockAlign);
    w.U16(16);  // bits per sample of the source
    w.U16(std::uint32_t(format.codecData.size()));
    w.Bytes(format.codecData);

    w.Object(kHeaderExtension, kHeaderExtensionBytes);
    w.Bytes(kHeaderExtensionReserved);
    w.U16(6);
    w.U32(0);

    w.Object(kPaddingObject, paddingBytes);
    w.Zeros(paddingBytes - kObjectHead);

    w.Object(kDataObject, dataBytes);
    w.Bytes(kFileId);
    w.U64(packets);
    w.U16(0x0101);
    return out;
}

}  // namespace wmaenc
