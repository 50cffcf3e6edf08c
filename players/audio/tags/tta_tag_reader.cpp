// The TTA reader. Header behind the ID3v2 tag (18 bytes): "TTA1", format, channels, bits per
// sample (16-bit LE each), sample rate, data length in samples (32-bit LE each).
#include "tta_tag_reader.h"

#include "byte_cursor.h"
#include "byte_source.h"
#include "id3_reader.h"

#include <cstring>

namespace tunora {

bool TtaTagReader::Read(ByteSource& source) {
    ReadId3(*this, source);
    BYTE h[18];
    if (!source.Seek(Id3v2TagSize()) || !source.ReadExact(h, sizeof h) ||
        std::memcmp(h, "TTA1", 4) != 0)
        return false;
    ByteCursor cursor(std::span<const BYTE>(h).subspan(4));
    cursor.U16LE();  // format
    WORD channels = cursor.U16LE();
    cursor.U16LE();  // bits per sample
    DWORD rate = cursor.U32LE();
    DWORD samples = cursor.U32LE();
    TagInfo& info = Info();
    info.channels = channels;
    info.sampleRateHz = rate;
    std::uint64_t duration = rate ? samples / rate : 0;
    info.durationSec = SaturateToDword(duration);
    info.bitRateBps = SaturateToDword(duration ? source.Size() * 8 / duration : 0);
    info.kind = MediaKind::Tta;
    return true;
}

}  // namespace tunora
