// FLAC and Ogg Vorbis files for the tests.
#include "support/vorbis_writer.h"

namespace tunora::testing {

// Builds FLAC and Ogg Vorbis bytes in memory, from small pieces up to whole files. A comment list
// from VorbisComments goes into a FLAC block as it is, or into an Ogg packet through
// VorbisCommentPacket, which adds the type and the framing bit. FlacFile wraps its blocks through
// FlacBlock, while OggPages cuts finished packets into pages. Tests damage the results at computed
// offsets, so a change of a field's size here moves those offsets too.
Bytes VorbisComments(std::string_view vendor, const std::vector<std::string>& comments) {
    ByteBuilder out;
    out.U32LE(std::uint32_t(vendor.size())).Ascii(vendor).U32LE(std::uint32_t(comments.size()));
    for (const std::string& comment : comments)
        out.U32LE(std::uint32_t(comment.size())).Ascii(comment);
    return out.Take();
}

Bytes FlacBlock(BYTE type, std::span<const BYTE> data, bool last) {
    ByteBuilder out;
    out.U8(type | (last ? 0x80 : 0)).U24BE(std::uint32_t(data.size())).Append(data);
    return out.Take();
}

// Gives 34 bytes: 10 of block and frame sizes, 8 packed and 16 of digest. For 2 channels the
// packed channel field is 1, and a total above 36 bits loses its high bits.
Bytes FlacStreamInfo(DWORD sampleRate, int channels, std::uint64_t totalSamples) {
    ByteBuilder out;
    out.U16BE(4096).U16BE(4096).U24BE(0).U24BE(0);
    // 20 bits rate, 3 bits channels - 1, 5 bits bits per sample - 1 (16), 36 bits samples.
    std::uint64_t packed = (std::uint64_t(sampleRate) << 44) | (std::uint64_t(channels - 1) << 41) |
                           (std::uint64_t(15) << 36) | (totalSamples & 0xFFFFFFFFFull);
    out.U64BE(packed).Fill(16, 0xAB);  // the MD5 of the audio
    return out.Take();
}

Bytes FlacPicture(DWORD pictureType, std::string_view mime, std::span<const BYTE> image) {
    ByteBuilder out;
    out.U32BE(pictureType).U32BE(std::uint32_t(mime.size())).Ascii(mime);
    out.U32BE(5).Ascii("cover").U32BE(1).U32BE(1).U32BE(24).U32BE(0);
    out.U32BE(std::uint32_t(image.size())).Append(image);
    return out.Take();
}

Bytes FlacFile(const std::vector<std::pair<BYTE, Bytes>>& blocks) {
    ByteBuilder out;
    out.Ascii("fLaC");
    for (size_t i = 0; i < blocks.size(); ++i)
        out.Append(FlacBlock(blocks[i].first, blocks[i].second, i + 1 == blocks.size()));
    // These 32 bytes stand for the audio; the FLAC damage test subtracts them to find the last
    // block.
    out.U8(0xFF).U8(0xF8).Fill(30, 0x11);
    return out.Take();
}

Bytes VorbisIdentification(int channels, DWORD sampleRate, DWORD nominalBitRate) {
    ByteBuilder out;
    out.U8(1).Ascii("vorbis").U32LE(0).U8(channels).U32LE(sampleRate);
    out.U32LE(0).U32LE(nominalBitRate).U32LE(0).U8(0xB8).U8(1);
    return out.Take();
}

Bytes VorbisCommentPacket(const std::vector<std::string>& comments) {
    ByteBuilder out;
    out.U8(3).Ascii("vorbis").Append(VorbisComments("test writer", comments)).U8(1);
    return out.Take();
}

Bytes OggPages(DWORD serial, const std::vector<Bytes>& packets, size_t pageDataBytes,
               DWORD firstSequence) {
    // Every packet as its lacing values: runs of 255 and a last value below 255.
    struct Segment {
        BYTE size;
        size_t packet, offset;
    };
    std::vector<Segment> segments;
    for (size_t p = 0; p < packets.size(); ++p) {
        size_t offset = 0;
        for (;;) {
            // A packet of 510 bytes gives 255, 255, 0: the closing 0 tells a reader that the
            // packet ends there. An empty packet gives a single 0.
            size_t n = std::min<size_t>(255, packets[p].size() - offset);
            segments.push_back({BYTE(n), p, offset});
            offset += n;
            if (n < 255)
                break;
        }
    }
    ByteBuilder out;
    DWORD sequence = firstSequence;
    bool continued = false;
    for (size_t i = 0; i < segments.size();) {
        size_t count = 0, bytes = 0;
        // The first segment is taken even when it is larger than pageDataBytes; otherwise count
        // would stay 0 and the outer loop would never advance.
        while (i + count < segments.size() && count < 255 &&
               (count == 0 || bytes + segments[i + count].size <= pageDataBytes)) {
            bytes += segments[i + count].size;
            ++count;
        }
        BYTE type = (continued ? 0x01 : 0) | (sequence == firstSequence ? 0x02 : 0);
        // Position and checksum are written as 0, so these pages suit only a reader that does not
        // verify the checksum.
        out.Ascii("OggS").U8(0).U8(type).U64LE(0).U32LE(serial).U32LE(sequence++).U32LE(0);
        out.U8(BYTE(count));
        for (size_t k = 0; k < count; ++k)
            out.U8(segments[i + k].size);
        for (size_t k = 0; k < count; ++k) {
            const Segment& s = segments[i + k];
            out.Append(std::span<const BYTE>(packets[s.packet]).subspan(s.offset, s.size));
        }
        // A page that ends on a 255 leaves its packet open, so the next page gets the continuation
        // flag.
        continued = segments[i + count - 1].size == 255;
        i += count;
    }
    return out.Take();
}

}  // namespace tunora::testing
