// ID3 tags into the media information record: version 1 at the end of the file, version 2
// (2.2, 2.3, 2.4) at its start. The MPEG, APE, WavPack, Musepack and TTA readers call this.
#pragma once

#include <windows.h>

#include <span>

namespace tunora {

class ByteSource;
class TagReader;

// ReadId3v1, then ReadId3v2: values of version 2 replace those of version 1, fields that
// version 2 lacks keep the version 1 value. Always true.
bool ReadId3(TagReader& reader, ByteSource& source);

// Title, artist, album (ANSI code page) and genre (by the genre byte) of a version 1 tag in
// the last 128 bytes. True when one was found. The position is restored.
bool ReadId3v1(TagReader& reader, ByteSource& source);

// Title ("TIT2"/"TT2"), artist ("TPE1"/"TP1"), album ("TALB"/"TAL"), genre ("TCON"/"TCO") and
// pictures ("APIC"/"PIC") of a version 2 tag at the start of the file. Sets the reader's ID3v2
// tag size (0 when there is none). True when a tag was found; the position is restored.
bool ReadId3v2(TagReader& reader, ByteSource& source);

// A text frame's data (encoding byte first: 0 ANSI code page, 1 UTF-16 with byte-order mark,
// 2 UTF-16 big-endian, 3 UTF-8) into out. False, out untouched, for data of fewer than two
// bytes or an unknown encoding.
bool DecodeTextFrame(std::span<const BYTE> data, WCHAR* out, size_t maxChars);

}  // namespace tunora
