// The MPEG audio reader: ID3 tags, VBR header, frame search, stream figures.
#include "mpeg_tag_reader.h"

#include "byte_cursor.h"
#include "byte_source.h"
#include "id3_reader.h"
#include "mpeg_frame_header.h"

#include <algorithm>
#include <cstring>

namespace tunora {
namespace {

// The first frame's bytes read for a VBR header: its side information and the header's fields.
constexpr size_t kVbrProbeBytes = 400;
// The frame search gives up when a 0xFF that does not start a frame lies this far past where
// it began (the largest frame, 4 x 1116 bytes of a 448 kbit/s Layer I frame at 32 kHz).
constexpr std::uint64_t kSearchLimitBytes = 4464;
// Frames compared with the first one before a constant bit rate is assumed.
constexpr int kBitRateProbeFrames = 98;

// The Xing and VBRI headers sit 4 bytes after the side information.
size_t VbrHeaderOffset(const MpegFrameHeader& header) {
    bool mono = header.channelMode == 3;
    if (header.version == MpegVersion::V1)
        return mono ? 21 : 36;
    return mono ? 13 : 21;
}

// The sample rate a Xing header implies from its frame's rate index.
DWORD XingSampleRate(const MpegFrameHeader& header) {
    constexpr DWORD kRates[4] = {44100, 48000, 32000, 34463};
    DWORD rate = kRates[header.rateIndex];
    if (header.version == MpegVersion::V25)
        return rate / 4;
    return header.version == MpegVersion::V1 ? rate : rate / 2;
}

std::uint64_t VbrDurationSec(std::uint64_t frames, DWORD sampleRate) {
    if (sampleRate == 0)
        return 0;
    std::uint64_t samplesPerFrame = sampleRate < 32000 ? 576 : 1152;
    return frames * samplesPerFrame / sampleRate;
}

}  // namespace

bool MpegTagReader::Read(ByteSource& source) {
    TagInfo& info = Info();
    info.audioStart = 0;
    info.frameCount = 0;
    ReadId3(*this, source);
    std::uint64_t audioStart = Id3v2TagSize();
    info.audioStart = SaturateToDword(audioStart);
    info.kind = MediaKind::Mpeg;

    ByteWindow window(source);
    bool vbrHeader = ReadVbrHeader(window, audioStart);
    auto first = FindFirstFrame(window, audioStart);
    if (!first)
        return true;
    info.audioStart = SaturateToDword(*first);

    BYTE bytes[4];
    window.Copy(*first, bytes, 4);
    MpegFrameHeader header = MpegFrameHeader::Decode(bytes);
    info.sampleRateHz = header.SampleRateHz();
    info.bitRateBps = header.BitRateBps();
    if (window.Copy(*first + header.FrameBytes(), bytes, 4))
        info.channels = MpegFrameHeader::Decode(bytes).Channels();

    info.variableBitRate = vbrHeader || HasVaryingBitRate(window, *first, header) ? 1 : 0;
    if (!m_vbrFrameCount || !m_vbrDuration) {
        std::uint64_t duration = info.bitRateBps ? source.Size() * 8 / info.bitRateBps : 0;
        info.durationSec = SaturateToDword(duration);
    }
    return true;
}

bool MpegTagReader::ReadVbrHeader(ByteWindow& window, std::uint64_t& audioStart) {
    BYTE probe[kVbrProbeBytes] = {};
    size_t available = window.CopySome(audioStart, probe, kVbrProbeBytes);
    if (available < 4)
        return false;
    MpegFrameHeader header = MpegFrameHeader::Decode(probe);
    size_t offset = VbrHeaderOffset(header);
    ByteCursor cursor(std::span<const BYTE>(probe, available));
    cursor.SeekTo(offset);

    std::uint64_t frames = 0, bytes = 0;
    bool hasFrames = false;
    // "Info" is the same header that encoders write into constant bit rate files: it gives the
    // counts and is skipped like "Xing", but says nothing of a varying rate. Taken as the first
    // frame instead, it shows its own (often larger) bit rate as the stream's.
    bool variable = !cursor.StartsWith("Info");
    if (cursor.StartsWith("Xing") || cursor.StartsWith("Info")) {
        cursor.Skip(4);
        DWORD flags = cursor.U32BE();
        if (flags & 1) {
            frames = cursor.U32BE();
            hasFrames = true;
        }
        if (flags & 2)
            bytes = cursor.U32BE();
        if (flags & 4)
            cursor.Skip(100);  // table of contents
    } else if (cursor.StartsWith("VBRI")) {
        cursor.Skip(4 + 2 + 2 + 2);  // magic, version, delay, quality
        bytes = cursor.U32BE();
        frames = cursor.U32BE();
        hasFrames = true;
        WORD entries = cursor.U16BE();
        cursor.U16BE();  // scale
        WORD entryBytes = cursor.U16BE();
        cursor.U16BE();  // frames per entry
        if (cursor.Ok())
            audioStart += size_t(entries) * entryBytes;
    } else {
        return false;
    }
    if (!cursor.Ok())
        return false;

    TagInfo& info = Info();
    DWORD sampleRate = XingSampleRate(header);
    std::uint64_t duration = VbrDurationSec(frames, sampleRate);
    info.sampleRateHz = sampleRate;
    info.frameCount = SaturateToDword(frames);
    info.byteCount = SaturateToDword(bytes);
    info.durationSec = SaturateToDword(duration);
    m_vbrFrameCount = hasFrames && frames != 0;
    m_vbrDuration = duration != 0;
    audioStart += cursor.Position();
    return variable;
}

// Walks from start to the first frame whose successor is a frame of the same stream, skipping
// further ID3v2 tags on the way.
std::optional<std::uint64_t> MpegTagReader::FindFirstFrame(ByteWindow& window,
                                                           std::uint64_t start) {
    for (std::uint64_t pos = start;;) {
        int b = window.At(pos);
        if (b < 0)
            return std::nullopt;
        if (b == 'I') {
            BYTE tag[10];
            if (window.Copy(pos, tag, sizeof tag) && std::memcmp(tag, "ID3", 3) == 0 &&
                tag[3] <= 4 && tag[4] == 0) {
                pos += ByteCursor(std::span<const BYTE>(tag + 6, 4)).SyncSafe32() + 10;
                continue;
            }
        }
        if (b != 0xFF) {
            ++pos;
            continue;
        }
        BYTE bytes[4];
        if (!window.Copy(pos, bytes, 2))
            return std::nullopt;
        if (!IsFrameSync(bytes[0], bytes[1])) {
            if (pos - start > kSearchLimitBytes)
                return std::nullopt;
            ++pos;
            continue;
        }
        if (!window.Copy(pos, bytes, 4))
            return std::nullopt;
        MpegFrameHeader header = MpegFrameHeader::Decode(bytes);
        if (header.layerBits == 0 || header.rateIndex == 3) {
            // No frame can start before the next 0xFF inside this header.
            const BYTE* next = std::find(bytes + 1, bytes + 4, BYTE(0xFF));
            pos += next - bytes;
            continue;
        }
        if (!header.IsUsable()) {
            ++pos;
            continue;
        }
        BYTE following[4];
        if (window.Copy(pos + header.FrameBytes(), following, 4)) {
            MpegFrameHeader second = MpegFrameHeader::Decode(following);
            if (second.IsUsable() && second.SameStream(header))
                return pos;
        }
        ++pos;
    }
}

bool MpegTagReader::HasVaryingBitRate(ByteWindow& window, std::uint64_t first,
                                      const MpegFrameHeader& header) {
    DWORD bitRate = header.BitRateBps();
    std::uint64_t pos = first;
    MpegFrameHeader current = header;
    for (int i = 0; i < kBitRateProbeFrames; ++i) {
        pos += current.FrameBytes();
        BYTE bytes[4];
        if (!window.Copy(pos, bytes, 4))
            return false;
        current = MpegFrameHeader::Decode(bytes);
        if (!current.IsUsable())
            return false;
        if (current.BitRateBps() != bitRate)
            return true;
    }
    return false;
}

}  // namespace tunora
