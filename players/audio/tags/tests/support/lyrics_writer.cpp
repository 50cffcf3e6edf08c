// Lyrics blocks and their slots for the tests.
#include "support/lyrics_writer.h"

namespace tunora::testing {

// Writes a lyrics block as a tag and a padded header followed by one record per line, and wraps it
// for its containers: UsltFrameData puts the frame fields before the block, and OggLyricsComment
// puts the comment name and a frame header before that.
Bytes LyricsBlock(const std::vector<LyricsLine>& lines, const LyricsBlockOptions& options) {
    ByteBuilder out;
    for (size_t i = 0; i < kLyricsTagBytes; ++i)
        out.U8(options.oggForm && options.tag[i] == 0 ? 0x80 : options.tag[i]);
    out.U8(options.flags16).U8(options.flags17).U24BE(options.timeBias);
    out.Fill(kLyricsHeaderBytes - 21, 0x20);
    for (const LyricsLine& line : lines) {
        // The stamp wraps at 21 bits, the room in three 7-bit bytes. Time 100 with bias 50 is
        // stored as 150: 00 01 16.
        DWORD stamp = (line.timeCs + options.timeBias) & 0x1FFFFF;
        Bytes text = options.oggForm ? AsciiBytes(Utf8(line.text)) : [&] {
            ByteBuilder utf16;
            utf16.Utf16LE(line.text);
            return utf16.Take();
        }();
        out.U8(line.type).U8(line.second);
        out.U8((stamp >> 14) & 0x7F).U8((stamp >> 7) & 0x7F).U8(stamp & 0x7F);
        // The length is a single byte, so keep a text to 255 encoded bytes.
        out.U8(BYTE(text.size())).Append(text);
    }
    return out.Take();
}

Bytes UsltFrameData(std::span<const BYTE> block) {
    ByteBuilder out;
    out.U8(1).Ascii("kor").U8(0).U8(0).Append(block);
    return out.Take();
}

std::string OggLyricsComment(std::span<const BYTE> block) {
    Bytes data = UsltFrameData(block);
    ByteBuilder out;
    out.Ascii("LDB=USLT").SyncSafe32(std::uint32_t(data.size())).U8(0).U8(0).Append(data);
    return std::string(out.Get().begin(), out.Get().end());
}

}  // namespace tunora::testing
