// ID3 tags and MPEG frames for the tests.
#include "support/id3_writer.h"

#include <cassert>

namespace tunora::testing {
namespace {

// Builds ID3 tags and runs of MPEG frames in memory. Frame data made by the Id3 data functions
// goes to Frame, which adds the header of the tag's version and collects the result; Build then
// puts the extended header, frames and padding between tag header and footer. For version 4,
// Unsynchronised must be called before the frames are added, because Frame reads the flag at once,
// while older versions apply it in Build. The MPEG functions derive the frame size from the same
// fields that they write into the frame header.
void AppendText(ByteBuilder& out, Id3Encoding encoding, std::u16string_view text, bool bigMark) {
    switch (encoding) {
        case Id3Encoding::Ansi:
            for (char16_t c : text)
                out.U8(c & 0xFF);
            break;
        case Id3Encoding::Utf16Bom:
            if (bigMark)
                out.U8(0xFE).U8(0xFF).Utf16BE(text);
            else
                out.U8(0xFF).U8(0xFE).Utf16LE(text);
            break;
        case Id3Encoding::Utf16BE: out.Utf16BE(text); break;
        case Id3Encoding::Utf8: out.Ascii(Utf8(text)); break;
    }
}

void AppendTerminator(ByteBuilder& out, Id3Encoding encoding) {
    bool wide = encoding == Id3Encoding::Utf16Bom || encoding == Id3Encoding::Utf16BE;
    // The UTF-16 forms end in a two-byte zero, the others in a single one.
    out.Fill(wide ? 2 : 1, 0);
}

}  // namespace

Bytes Id3TextData(Id3Encoding encoding, std::u16string_view text, bool bigEndianMark) {
    ByteBuilder out;
    out.U8(static_cast<BYTE>(encoding));
    AppendText(out, encoding, text, bigEndianMark);
    return out.Take();
}

Bytes Id3PictureData(bool v22, Id3Encoding encoding, std::string_view mime, BYTE pictureType,
                     std::u16string_view description, std::span<const BYTE> image) {
    ByteBuilder out;
    out.U8(static_cast<BYTE>(encoding));
    if (v22) {
        // The 2.2 form has a three-character format with no terminator, so "JPG" is followed
        // directly by the picture type.
        out.Ascii(mime.substr(0, 3));
    } else {
        out.Ascii(mime).U8(0);
    }
    out.U8(pictureType);
    AppendText(out, encoding, description, false);
    AppendTerminator(out, encoding);
    out.Append(image);
    return out.Take();
}

Bytes Unsynchronise(std::span<const BYTE> bytes) {
    Bytes out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        // FF D8 FF E0 00 FF D9 becomes FF D8 FF 00 E0 00 FF D9: only the FF before E0 gets a zero,
        // as D8 and D9 are below E0.
        if (bytes[i] == 0xFF && (i + 1 == bytes.size() || bytes[i + 1] == 0 || bytes[i + 1] >= 0xE0))
            out.push_back(0);
    }
    return out;
}

Id3v2Writer& Id3v2Writer::Frame(std::string_view id, std::span<const BYTE> data, BYTE formatFlags) {
    Bytes payload(data.begin(), data.end());
    // Done before the size is written, since that size counts the inserted zeros. The flag bit
    // tells readers to remove them.
    if (m_major == 4 && m_unsynchronised) {
        payload = Unsynchronise(payload);
        formatFlags |= 0x02;
    }
    m_frames.Ascii(id);
    if (m_major == 2) {
        m_frames.U24BE(static_cast<std::uint32_t>(payload.size()));
    } else {
        // The same 300 bytes are written as 00 00 02 2C in 2.4 and as 00 00 01 2C in 2.3.
        if (m_major == 4)
            m_frames.SyncSafe32(static_cast<std::uint32_t>(payload.size()));
        else
            m_frames.U32BE(static_cast<std::uint32_t>(payload.size()));
        m_frames.U8(0).U8(formatFlags);
    }
    m_frames.Append(payload);
    return *this;
}

Id3v2Writer& Id3v2Writer::Text(std::string_view id, Id3Encoding encoding, std::u16string_view text) {
    return Frame(id, Id3TextData(encoding, text));
}

Bytes Id3v2Writer::Build() const {
    ByteBuilder body;
    // Both versions start from 6 but count differently: in 2.4 the size includes its own four
    // bytes, in 2.3 it leaves them out and covers the flags and the padding size.
    if (m_extendedHeader) {
        if (m_major == 4)
            body.SyncSafe32(static_cast<std::uint32_t>(6 + m_extendedPadding)).U8(1).U8(0);
        else
            body.U32BE(static_cast<std::uint32_t>(6 + m_extendedPadding)).U16BE(0).U32BE(0);
        body.Fill(m_extendedPadding, 0);
    }
    body.Append(m_frames.Get());
    body.Fill(m_padding, 0);
    Bytes bodyBytes = body.Take();
    // Covers the extended header and padding as well, and must precede the tag header, whose size
    // counts the inserted zeros.
    if (m_unsynchronised && m_major <= 3)
        bodyBytes = Unsynchronise(bodyBytes);

    BYTE flags = (m_unsynchronised ? 0x80 : 0) | (m_extendedHeader ? 0x40 : 0) |
                 (m_footer ? 0x10 : 0);
    ByteBuilder tag;
    // The size leaves out this ten-byte header and the footer.
    tag.Ascii("ID3").U8(m_major).U8(0).U8(flags).SyncSafe32(static_cast<std::uint32_t>(bodyBytes.size()));
    tag.Append(bodyBytes);
    if (m_footer)
        tag.Ascii("3DI").U8(m_major).U8(0).U8(flags).SyncSafe32(static_cast<std::uint32_t>(bodyBytes.size()));
    return tag.Take();
}

Bytes Id3v1Tag(std::string_view title, std::string_view artist, std::string_view album, BYTE genre) {
    Bytes tag(128, 0);
    tag[0] = 'T', tag[1] = 'A', tag[2] = 'G';
    // Each text field is 30 bytes: longer texts are cut, shorter ones keep the zeros behind them.
    auto put = [&](size_t offset, std::string_view text) {
        for (size_t i = 0; i < text.size() && i < 30; ++i)
            tag[offset + i] = static_cast<BYTE>(text[i]);
    };
    put(3, title);
    put(33, artist);
    put(63, album);
    tag[127] = genre;
    return tag;
}

size_t MpegFrameBytes(const MpegStream& s) {
    // Rates in kbit/s, by layer and then bit rate index. Use indexes 1 to 14: 0 yields a frame
    // size of 0, too small for the four header bytes that MpegFrames subtracts.
    static const int kV1[3][15] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}};
    static const int kV2[3][15] = {
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}};
    // Row 1 has no rates, so versionBits must be 0, 2 or 3; the rate is a divisor below.
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000},
                                     {44100, 48000, 32000}};
    int layer = s.layerBits - 1;  // 0 III, 1 II, 2 I
    int kbps = (s.versionBits == 3 ? kV1 : kV2)[layer][s.bitRateIndex];
    int rate = kRates[s.versionBits][s.rateIndex];
    if (s.layerBits == 3)
        return size_t(kbps * 12000 / rate) * 4;
    int samples = (s.layerBits == 1 && s.versionBits != 3) ? 576 : 1152;
    // With the defaults, 16000 * 1152 / 44100 rounds down to 417 bytes.
    return size_t(kbps * 1000 / 8 * samples / rate);
}

Bytes MpegFrames(const MpegStream& s, int count) {
    ByteBuilder out;
    size_t frameBytes = MpegFrameBytes(s);
    for (int i = 0; i < count; ++i) {
        // The defaults give FF FB 90 00. The lowest bit of the second byte says that no checksum
        // follows the header.
        out.U8(0xFF)
            .U8(0xE0 | (s.versionBits << 3) | (s.layerBits << 1) | 1)
            .U8((s.bitRateIndex << 4) | (s.rateIndex << 2))
            .U8(s.channelMode << 6);
        out.Fill(frameBytes - 4, 0);
    }
    return out.Take();
}

Bytes XingFrame(const MpegStream& s, std::uint32_t frames, std::uint32_t bytes,
                std::string_view magic) {
    Bytes frame = MpegFrames(s, 1);
    bool mono = s.channelMode == 3;
    // The Xing header follows the 4 header bytes and the side information: 32 or 17 bytes in
    // MPEG-1, 17 or 9 in the lower versions, the smaller value for mono.
    size_t offset = s.versionBits == 3 ? (mono ? 21 : 36) : (mono ? 13 : 21);
    ByteBuilder xing;
    xing.Ascii(magic).U32BE(3).U32BE(frames).U32BE(bytes);
    // The 16 bytes need room: a 24-byte mono MPEG-2 frame fails, because 13 + 16 is 29.
    assert(offset + xing.Size() <= frame.size());
    std::copy(xing.Get().begin(), xing.Get().end(), frame.begin() + offset);
    return frame;
}

}  // namespace tunora::testing
