// ASF files for the tests.
#include "support/asf_writer.h"

namespace tunora::testing {
namespace {

// Builds small ASF files for tests. Each AsfWriter method packs its fields into a data block and
// hands it to Object, which wraps it with an id and size and adds it to the children; calls chain,
// and their order is the order in the file. Build then puts the header object in front of the
// children and a Data Object behind them.
constexpr AsfGuid kDataObject = MakeAsfGuid(0x75B22636, 0x668E, 0x11CF, 0xA6D900AA0062CE6C);
// Stream names this as its error correction type and gives the matching data a length of 0.
constexpr AsfGuid kNoCorrection = MakeAsfGuid(0x20FB5700, 0x5B55, 0x11CF, 0xA8FD00805F5C442B);

}  // namespace

// The terminator is part of the result, so lengths taken from it include 2 extra bytes: "ab" gives
// 6, an empty text 2.
Bytes AsfText(std::u16string_view text) {
    ByteBuilder out;
    out.Utf16LE(text).U16LE(0);
    return out.Take();
}

AsfWriter& AsfWriter::Object(const AsfGuid& id, std::span<const BYTE> data) {
    // An object's size includes its own 24 bytes of id and size field, so 10 bytes of data give
    // 34.
    m_children.Append(id).U64LE(24 + data.size()).Append(data);
    ++m_count;
    return *this;
}

AsfWriter& AsfWriter::FileProperties(std::uint64_t packets, std::uint64_t playDuration,
                                     std::uint64_t prerollMs) {
    ByteBuilder data;
    data.Fill(16, 0x11).U64LE(0).U64LE(0);  // file id, file size, creation date
    // Play duration is in units of 100 ns, so 10 s is 100,000,000, while preroll is in
    // milliseconds. The second copy fills the send duration.
    data.U64LE(packets).U64LE(playDuration).U64LE(playDuration).U64LE(prerollMs);
    data.U32LE(2).U32LE(3200).U32LE(3200).U32LE(128000);  // flags, packet sizes, bit rate
    return Object(kAsfFileProperties, data.Get());
}

AsfWriter& AsfWriter::Stream(const AsfGuid& type, WORD formatTag, WORD channels, DWORD rate,
                             DWORD averageBytesPerSecond) {
    ByteBuilder format;
    format.U16LE(formatTag).U16LE(channels).U32LE(rate).U32LE(averageBytesPerSecond);
    format.U16LE(2230).U16LE(16).U16LE(0);  // block align, bits, no extra bytes
    ByteBuilder data;
    data.Append(type).Append(kNoCorrection).U64LE(0);
    // The format block is 18 bytes long. The 1 is the stream number, the same for each stream
    // added.
    data.U32LE(static_cast<std::uint32_t>(format.Size())).U32LE(0).U16LE(1).U32LE(0);
    data.Append(format.Get());
    return Object(kAsfStreamProperties, data.Get());
}

AsfWriter& AsfWriter::ContentDescription(std::span<const BYTE> title,
                                         std::span<const BYTE> author) {
    ByteBuilder data;
    // All five lengths come before the first text. Title and author are copied as given, so
    // callers supply any terminator, and the other three texts are empty.
    data.U16LE(unsigned(title.size())).U16LE(unsigned(author.size())).U16LE(0).U16LE(0).U16LE(0);
    data.Append(title).Append(author);
    return Object(kAsfContentDescription, data.Get());
}

AsfWriter& AsfWriter::ExtendedContent(const std::vector<AsfDescriptor>& descriptors) {
    ByteBuilder data;
    data.U16LE(unsigned(descriptors.size()));
    for (const AsfDescriptor& d : descriptors) {
        Bytes name = AsfText(d.name);
        data.U16LE(unsigned(name.size())).Append(name).U16LE(d.type);
        data.U16LE(unsigned(d.value.size())).Append(d.value);
    }
    return Object(kAsfExtendedContentDescription, data.Get());
}

AsfWriter& AsfWriter::Branding(DWORD imageType, std::span<const BYTE> image) {
    ByteBuilder data;
    data.U32LE(imageType).U32LE(std::uint32_t(image.size())).Append(image).U32LE(0).U32LE(0);
    return Object(kAsfContentBranding, data.Get());
}

Bytes AsfWriter::Build() const {
    ByteBuilder out;
    // The header's 30 bytes are id 16, size 8, object count 4 and two reserved bytes. Nothing is
    // cleared, so Build can be called again after adding more objects.
    out.Append(kAsfHeaderObject).U64LE(30 + m_children.Size()).U32LE(m_count).U8(1).U8(m_reserved2);
    out.Append(m_children.Get());
    // A Data Object with two empty packets' worth of bytes.
    out.Append(kDataObject).U64LE(50 + 64).Fill(16, 0x22).U64LE(2).U8(1).U8(1).Fill(64, 0);
    return out.Take();
}

}  // namespace tunora::testing
