// Vorbis comments (the tags of FLAC and Ogg Vorbis files): a vendor string, then a count of
// comments "NAME=value", each with its 32-bit little-endian length. TITLE, ARTIST, ALBUM and
// GENRE (names compared without regard to case) fill the record's texts from UTF-8.
#pragma once

namespace tunora {

class ByteStream;
class TagReader;

// Reads from the vendor-length field on. False when the stream ends before the last comment.
bool ReadVorbisComments(TagReader& reader, ByteStream& stream);

}  // namespace tunora
