// Writes the device's synchronised lyrics blocks (layout in lyrics_block.h) and the slots of
// the three containers that hold them, for the tests.
#pragma once

#include "support/byte_builder.h"

#include "tags/lyrics_block.h"

#include <string>
#include <vector>

namespace tunora::testing {

struct LyricsLine {
    DWORD timeCs;  // 10 ms units
    std::u16string text;
    BYTE type = 7;
    BYTE second = 0;  // the byte after the type; its low 7 bits must be 0
};

struct LyricsBlockOptions {
    DWORD timeBias = 0;
    bool oggForm = false;  // zero tag bytes as 0x80, UTF-8 texts
    const BYTE* tag = kNemarLyricsTag;
    BYTE flags16 = 0;
    BYTE flags17 = 0;
};

Bytes LyricsBlock(const std::vector<LyricsLine>& lines, const LyricsBlockOptions& options = {});
// "USLT" frame data: encoding 1, language "kor", an empty description, the block.
Bytes UsltFrameData(std::span<const BYTE> block);
// The Vorbis comment that carries a block: "LDB=", "USLT", the frame's size in four 7-bit
// bytes, two flag bytes, the frame data.
std::string OggLyricsComment(std::span<const BYTE> block);

}  // namespace tunora::testing
