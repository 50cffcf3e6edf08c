// The FLAC reader. Block header: one byte (bit 7 last block, bits 0..6 type), then a 24-bit
// big-endian length. Each block is read into memory as far as its length and the file allow.
#include "flac_tag_reader.h"

#include "byte_cursor.h"
#include "byte_source.h"
#include "byte_stream.h"
#include "vorbis_comments.h"

#include <cstring>

namespace tunora {
namespace {

enum FlacBlockType : BYTE { kStreamInfo = 0, kVorbisComment = 4, kPicture = 6 };
constexpr size_t kStreamInfoBytes = 34;

}  // namespace

void ClearCommentTexts(TagInfo& info) {
    info.title[0] = 0;
    info.artist[0] = 0;
    info.album[0] = 0;
}

bool FlacTagReader::Read(ByteSource& source) {
    char magic[4];
    bool ok = source.Seek(0) && source.ReadExact(magic, 4) && std::memcmp(magic, "fLaC", 4) == 0;
    for (bool last = false; ok && !last;) {
        BYTE header[4];
        if (!source.ReadExact(header, 4)) {
            ok = false;
            break;
        }
        last = header[0] & 0x80;
        BYTE type = header[0] & 0x7F;
        DWORD length = ByteCursor(std::span<const BYTE>(header + 1, 3)).U24BE();
        std::uint64_t end = source.Tell() + length;
        std::vector<BYTE> block;
        bool wanted = type == kStreamInfo || type == kVorbisComment || type == kPicture;
        if (wanted && source.ReadBlock(length, block)) {
            if (type == kStreamInfo && length == kStreamInfoBytes) {
                ReadStreamInfo(block, source.Size());
            } else if (type == kVorbisComment) {
                MemoryByteStream comments(block);
                ReadVorbisComments(*this, comments);
            } else if (type == kPicture) {
                ReadPicture(block);
            }
        }
        // A block that runs past the end leaves no header to read after it.
        if (!source.Seek(end) && !last)
            ok = false;
    }
    if (!ok) {
        ClearCommentTexts(Info());
        return false;
    }
    Info().kind = MediaKind::Flac;
    return true;
}

// Sample rate: 20 bits from byte 10; channels: the next 3 bits plus 1; total samples: 36 bits
// from byte 13.
void FlacTagReader::ReadStreamInfo(std::span<const BYTE> b, std::uint64_t fileSize) {
    TagInfo& info = Info();
    DWORD rate = (DWORD(b[10]) << 12) | (DWORD(b[11]) << 4) | (b[12] >> 4);
    info.sampleRateHz = rate;
    info.channels = ((b[12] >> 1) & 7) + 1;
    std::uint64_t samples = (std::uint64_t(b[13] & 0x0F) << 32) | (DWORD(b[14]) << 24) |
                            (DWORD(b[15]) << 16) | (DWORD(b[16]) << 8) | b[17];
    std::uint64_t duration = rate ? samples / rate : 0;
    info.durationSec = SaturateToDword(duration);
    info.bitRateBps = SaturateToDword(duration ? fileSize * 8 / duration : 0);
}

// Picture type, MIME type and description (each with a 32-bit length), width, height, depth
// and colour count (16 bytes), then the data with its length.
void FlacTagReader::ReadPicture(std::span<const BYTE> block) {
    ByteCursor cursor(block);
    DWORD pictureType = cursor.U32BE();
    cursor.Skip(cursor.U32BE());
    cursor.Skip(cursor.U32BE());
    cursor.Skip(16);
    auto data = cursor.Take(cursor.U32BE());
    if (cursor.Ok())
        AddPicture(pictureType, data);
}

}  // namespace tunora
