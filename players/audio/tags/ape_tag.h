// APE tags (versions 1 and 2) at the end of a file: the tag of Monkey's Audio, WavPack and
// Musepack files.
//
// Footer (32 bytes): "APETAGEX", version (32-bit LE), tag size (items plus footer), item count,
// flags (bit 31 the tag has a header, bit 29 this is the header), 8 reserved bytes. Item: value
// size (32-bit LE), item flags (32-bit), key (ASCII, zero-terminated), value.
#pragma once

namespace tunora {

class ByteSource;
class TagReader;

// Reads the APE tag that ends the file, or that ends just before an ID3v1 tag: "Title",
// "Artist", "Album", "Genre" (UTF-8; keys compared without regard to case) and the picture of
// "Cover Art (front)" (a zero-terminated description, then the image). True when a valid
// footer was found and its items read.
bool ReadApeTag(TagReader& reader, ByteSource& source);

}  // namespace tunora
