// The Ogg Vorbis reader. Identification header: packet type 1 and "vorbis" (7 bytes), version
// (4), channels (1), sample rate (4), maximum, nominal and minimum bit rates (4 each), block
// sizes and framing (2). Comment header: packet type 3 and "vorbis", then the comments.
#include "ogg_tag_reader.h"

#include "byte_cursor.h"
#include "flac_tag_reader.h"
#include "ogg_packet_stream.h"
#include "vorbis_comments.h"

namespace tunora {
namespace {

constexpr size_t kPacketHeaderBytes = 7;

bool ReadIdentification(OggPacketStream& packets, TagInfo& info) {
    BYTE header[kPacketHeaderBytes + 21];
    if (!packets.ReadExact(header, sizeof header) || header[0] != 1)
        return false;
    ByteCursor fields(std::span<const BYTE>(header + kPacketHeaderBytes, 21));
    fields.Skip(4);
    info.channels = fields.U8();
    info.sampleRateHz = fields.U32LE();
    fields.Skip(4);
    info.bitRateBps = fields.U32LE();
    return true;
}

bool ReadComments(TagReader& reader, OggPacketStream& packets) {
    BYTE header[kPacketHeaderBytes];
    return packets.NextPacket() && packets.ReadExact(header, sizeof header) && header[0] == 3 &&
           ReadVorbisComments(reader, packets);
}

}  // namespace

bool OggTagReader::Read(ByteSource& source) {
    OggPacketStream packets(source);
    if (!packets.Begin() || !ReadIdentification(packets, Info()) || !ReadComments(*this, packets)) {
        ClearCommentTexts(Info());
        return false;
    }
    Info().kind = MediaKind::OggVorbis;
    return true;
}

}  // namespace tunora
