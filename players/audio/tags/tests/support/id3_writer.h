// Writes ID3 tags and MPEG audio frames for the tests: ID3v1, ID3v2.2/2.3/2.4 with every text
// encoding, pictures, unsynchronisation, extended headers and footers; runs of frames with or
// without a Xing header.
#pragma once

#include "support/byte_builder.h"

#include <string>

namespace tunora::testing {

enum class Id3Encoding : BYTE { Ansi = 0, Utf16Bom = 1, Utf16BE = 2, Utf8 = 3 };

// A text frame's data: the encoding byte and the text (ANSI: the low byte of each character).
Bytes Id3TextData(Id3Encoding encoding, std::u16string_view text, bool bigEndianMark = false);
// An "APIC" (or, v22, "PIC") frame's data. mime is the MIME type, or for v22 the format.
Bytes Id3PictureData(bool v22, Id3Encoding encoding, std::string_view mime, BYTE pictureType,
                     std::u16string_view description, std::span<const BYTE> image);

// Inserts a zero after each 0xFF that is followed by 0x00 or a byte of 0xE0 and above, or
// that ends the data (ID3 unsynchronisation).
Bytes Unsynchronise(std::span<const BYTE> bytes);

class Id3v2Writer {
public:
    explicit Id3v2Writer(int major) : m_major(major) {}

    // A frame with the given data; formatFlags is the second flag byte (2.3 and 2.4).
    Id3v2Writer& Frame(std::string_view id, std::span<const BYTE> data, BYTE formatFlags = 0);
    Id3v2Writer& Text(std::string_view id, Id3Encoding encoding, std::u16string_view text);
    // Tag-wide unsynchronisation (in 2.4 every frame's data is unsynchronised and flagged).
    Id3v2Writer& Unsynchronised() {
        m_unsynchronised = true;
        return *this;
    }
    Id3v2Writer& ExtendedHeader(size_t paddingBytes) {
        m_extendedHeader = true;
        m_extendedPadding = paddingBytes;
        return *this;
    }
    Id3v2Writer& Footer() {
        m_footer = true;
        return *this;
    }
    Id3v2Writer& Padding(size_t bytes) {
        m_padding = bytes;
        return *this;
    }
    Bytes Build() const;

private:
    int m_major;
    ByteBuilder m_frames;
    bool m_unsynchronised = false;
    bool m_extendedHeader = false;
    size_t m_extendedPadding = 0;
    bool m_footer = false;
    size_t m_padding = 0;
};

// A 128-byte ID3v1 tag.
Bytes Id3v1Tag(std::string_view title, std::string_view artist, std::string_view album,
               BYTE genre);

struct MpegStream {
    int versionBits = 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG 2.5
    int layerBits = 1;    // 1 Layer III, 2 Layer II, 3 Layer I
    int bitRateIndex = 9;  // 128 kbit/s in MPEG-1 Layer III
    int rateIndex = 0;     // 44100 Hz in MPEG-1
    int channelMode = 0;   // 3 mono
};
// Bytes of one frame of stream (header included).
size_t MpegFrameBytes(const MpegStream& stream);
// count frames of stream, zero-filled after each header.
Bytes MpegFrames(const MpegStream& stream, int count);
// One frame of stream that carries a Xing header (or its constant-rate form, magic "Info")
// with the frame and byte counts.
Bytes XingFrame(const MpegStream& stream, std::uint32_t frames, std::uint32_t bytes,
                std::string_view magic = "Xing");

}  // namespace tunora::testing
