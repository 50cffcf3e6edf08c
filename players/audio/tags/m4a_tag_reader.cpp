// The MP4 audio reader. The movie box is read into memory as far as the file holds it and
// walked there; every box, table and item is checked against the box that holds it.
//
// Box header: size (32-bit big-endian, counting the 8 header bytes), type (4 characters).
// The walk: ftyp (major brand "M4A "), then free/skip/mdat/moov at the top level; inside
// moov: mvhd, iods, elst skipped, trak walked, udta scanned for items; trak: tkhd, edts, mdia;
// mdia: hdlr, mdhd, minf; minf: smhd (16 bytes), dinf, stbl in that order; stbl: stsd, stts,
// stsz, stsc, stco read, other tables skipped. Any other box where the walk expects one of
// these fails it.
#include "m4a_tag_reader.h"

#include "byte_cursor.h"
#include "byte_source.h"
#include "id3_genres.h"
#include "text_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tunora {
namespace {

constexpr size_t kBoxHeaderBytes = 8;
// Sample sizes above this fail the walk: the device's decoder takes frames of at most 64 KiB.
constexpr DWORD kMaxSampleBytes = 65535;
// The bytes of a sample entry up to its first child box: box header, reserved, data reference
// index, version, revision, vendor, channels, sample size, compression id, packet size,
// sample rate (16.16).
constexpr size_t kAudioEntryBytes = 36;
// A decoder-specific descriptor longer than this fails the walk.
constexpr size_t kMaxDecoderConfigBytes = 64;

struct Box {
    std::span<const BYTE> type;
    ByteCursor content;
};

bool IsType(std::span<const BYTE> type, const char* name) {
    return type.size() == 4 && std::memcmp(type.data(), name, 4) == 0;
}

bool IsAnyOf(std::span<const BYTE> type, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (IsType(type, name))
            return true;
    return false;
}

// The next child of parent: none when fewer than 8 bytes remain or its size is below its own
// header or beyond what is left of the parent (the parent's children are then used up).
std::optional<Box> NextChild(ByteCursor& parent) {
    if (parent.Remaining() < kBoxHeaderBytes)
        return std::nullopt;
    ByteCursor peek(parent.Rest());
    DWORD size = peek.U32BE();
    if (size < kBoxHeaderBytes || size > parent.Remaining())
        return std::nullopt;
    auto bytes = parent.Take(size);
    return Box{bytes.subspan(4, 4), ByteCursor(bytes.subspan(kBoxHeaderBytes))};
}

// A descriptor length of the MPEG-4 systems form: up to four bytes of seven bits, the top bit
// set on all but the last.
std::optional<DWORD> ReadDescriptorLength(ByteCursor& cursor) {
    DWORD length = 0;
    for (int i = 0; i < 4; ++i) {
        BYTE b = cursor.U8();
        if (!cursor.Ok())
            return std::nullopt;
        length = (length << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return length;
    }
    return std::nullopt;
}

// The "esds" box of an "mp4a" entry: an ES descriptor (tag 3, at least 20 bytes), a decoder
// configuration (tag 4, at least 13) and the decoder-specific information (tag 5, at most 64).
bool CheckElementaryStreamDescriptor(ByteCursor esds) {
    esds.Skip(4);  // version and flags
    BYTE tag = esds.U8();
    if (tag == 3) {
        auto length = ReadDescriptorLength(esds);
        if (!length || *length < 20)
            return false;
        esds.Skip(3);  // ES id, flags
    } else {
        esds.Skip(2);
    }
    if (esds.U8() != 4)
        return false;
    auto configLength = ReadDescriptorLength(esds);
    if (!configLength || *configLength < 13)
        return false;
    esds.Skip(13);  // object type, stream type and buffer size, maximum and average bit rates
    if (esds.U8() != 5)
        return false;
    auto specificLength = ReadDescriptorLength(esds);
    return specificLength && *specificLength <= kMaxDecoderConfigBytes && esds.Ok();
}

// True when a table of count entries of entryBytes each fits in what the box has left.
bool TableFits(const ByteCursor& box, DWORD count, size_t entryBytes) {
    return box.Ok() && std::uint64_t(count) * entryBytes <= box.Remaining();
}

}  // namespace

bool M4aTagReader::Read(ByteSource& source) {
    Info().kind = MediaKind::Mp4;
    bool movieRead = false;
    std::optional<std::uint64_t> mediaDataStart;
    std::uint64_t pos = 0;
    for (;;) {
        BYTE header[kBoxHeaderBytes];
        if (!source.Seek(pos) || !source.ReadExact(header, sizeof header))
            return false;
        ByteCursor cursor(header);
        std::uint64_t size = cursor.U32BE();
        auto type = std::span<const BYTE>(header + 4, 4);
        if (size == 0)  // the box runs to the end of the file
            size = source.Size() - pos;
        if (size == 1 || size < kBoxHeaderBytes)  // 64-bit sizes are not taken
            return false;

        if (IsType(type, "ftyp")) {
            char brand[4];
            if (size < kBoxHeaderBytes + 4)
                return false;
            if (!source.ReadExact(brand, 4) || std::memcmp(brand, "M4A ", 4) != 0)
                return false;
        } else if (IsType(type, "mdat")) {
            if (movieRead)
                break;
            mediaDataStart = pos + kBoxHeaderBytes;
        } else if (IsType(type, "moov")) {
            std::vector<BYTE> movie;
            if (!source.ReadBlock(size - kBoxHeaderBytes, movie))
                return false;
            ByteCursor movieCursor(movie);
            if (!WalkMovie(movieCursor))
                return false;
            movieRead = true;
            if (mediaDataStart) {
                if (!source.Seek(*mediaDataStart)) {
                    std::fputs("error while seeking stream to mdat pos\n", stderr);
                    return false;
                }
                break;
            }
        } else if (!IsAnyOf(type, {"free", "skip"})) {
            return false;
        }
        pos += size;
    }
    FinishFigures(source.Size());
    return true;
}

bool M4aTagReader::WalkMovie(ByteCursor& movie) {
    while (auto child = NextChild(movie)) {
        if (IsAnyOf(child->type, {"mvhd", "iods", "elst"}))
            continue;
        if (IsType(child->type, "trak")) {
            if (!WalkTrack(child->content))
                return false;
        } else if (IsType(child->type, "udta")) {
            ScanItems(child->content.Rest());
        } else {
            return false;
        }
    }
    return true;
}

bool M4aTagReader::WalkTrack(ByteCursor& track) {
    while (auto child = NextChild(track)) {
        if (IsAnyOf(child->type, {"tkhd", "edts"}))
            continue;
        if (!IsType(child->type, "mdia") || !WalkMedia(child->content))
            return false;
    }
    return true;
}

// The media header's time scale is the unit of the time-to-sample deltas. It is usually the
// sample rate, but not always: the sample entry holds the rate in 16 bits, so a 96 kHz track
// has 0 there (ffmpeg writes 0 above 65535 Hz) while its media header says 96000.
bool M4aTagReader::WalkMedia(ByteCursor& media) {
    while (auto child = NextChild(media)) {
        if (IsType(child->type, "hdlr"))
            continue;
        if (IsType(child->type, "mdhd")) {
            ByteCursor& mdhd = child->content;
            BYTE version = mdhd.U8();
            mdhd.Skip(3 + (version == 1 ? 16 : 8));  // flags, creation and modification times
            DWORD timeScale = mdhd.U32BE();
            m_timeScale = mdhd.Ok() ? timeScale : 0;
        } else if (!IsType(child->type, "minf") || !WalkMediaInformation(child->content)) {
            return false;
        }
    }
    return true;
}

// A sound track's media information starts with its 16-byte sound media header, the data
// information and the sample table; a track without a sound header (video, text) fails.
bool M4aTagReader::WalkMediaInformation(ByteCursor& information) {
    auto sound = NextChild(information);
    if (!sound || !IsType(sound->type, "smhd") || sound->content.Remaining() != 16 - 8)
        return false;
    auto data = NextChild(information);
    if (!data || !IsType(data->type, "dinf"))
        return false;
    auto table = NextChild(information);
    return table && IsType(table->type, "stbl") && WalkSampleTable(table->content);
}

bool M4aTagReader::WalkSampleTable(ByteCursor& table) {
    while (auto child = NextChild(table)) {
        ByteCursor& box = child->content;
        bool ok = true;
        if (IsType(child->type, "stsd")) {
            ok = ReadSampleDescription(box);
        } else if (IsType(child->type, "stts")) {
            ok = ReadTimeToSample(box);
        } else if (IsType(child->type, "stsz")) {
            ok = ReadSampleSizes(box);
        } else if (IsType(child->type, "stsc")) {
            box.Skip(4);
            ok = TableFits(box, box.U32BE(), 12);
        } else if (IsType(child->type, "stco")) {
            box.Skip(4);
            ok = TableFits(box, box.U32BE(), 4);
        }
        if (!ok)
            return false;
    }
    return true;
}

bool M4aTagReader::ReadSampleDescription(ByteCursor& box) {
    box.Skip(4);  // version and flags
    if (box.U32BE() != 1)
        return false;
    DWORD entryBytes = box.U32BE();
    auto format = box.Take(4);
    if (!box.Ok() || entryBytes < kAudioEntryBytes || entryBytes - 8 > box.Remaining() ||
        !IsAnyOf(format, {"mp4a", "alac"}))
        return false;
    ByteCursor entry(box.Take(entryBytes - 8));
    entry.Skip(16);  // reserved, data reference index, version, revision, vendor
    WORD channels = entry.U16BE();
    entry.U16BE();   // sample size
    // The compression id and the packet size (a reserved 0 in MP4 files), then the rate as
    // 16.16 fixed point, of which the integer part counts.
    entry.Skip(4);
    WORD rate = entry.U16BE();
    entry.Skip(2);
    if (!entry.Ok())
        return false;
    m_channels = channels;
    m_sampleRate = rate;
    if (IsType(format, "alac"))
        return true;
    auto esds = NextChild(entry);
    return esds && IsType(esds->type, "esds") && CheckElementaryStreamDescriptor(esds->content);
}

// (sample count, sample delta) pairs; every entry counts towards the duration.
bool M4aTagReader::ReadTimeToSample(ByteCursor& box) {
    box.Skip(4);
    DWORD count = box.U32BE();
    if (!TableFits(box, count, 8))
        return false;
    for (DWORD i = 0; i < count; ++i) {
        std::uint64_t samples = box.U32BE();
        m_mediaTicks += samples * box.U32BE();
    }
    return true;
}

bool M4aTagReader::ReadSampleSizes(ByteCursor& box) {
    box.Skip(4);
    DWORD sampleBytes = box.U32BE();
    if (!box.Ok())
        return false;
    if (sampleBytes != 0)
        return true;
    DWORD count = box.U32BE();
    if (!TableFits(box, count, 4))
        return false;
    for (DWORD i = 0; i < count; ++i)
        if (box.U32BE() > kMaxSampleBytes)
            return false;
    return true;
}

// The user data is scanned byte by byte for an item header (size, type) of the items below;
// after an item the scan goes on behind it.
void M4aTagReader::ScanItems(std::span<const BYTE> userData) {
    for (size_t i = 0; i + kBoxHeaderBytes <= userData.size();) {
        auto type = userData.subspan(i + 4, 4);
        if (!IsAnyOf(type, {"\xA9nam", "\xA9" "ART", "\xA9" "alb", "\xA9gen", "gnre", "covr"})) {
            ++i;
            continue;
        }
        ByteCursor item(userData.subspan(i));
        DWORD size = item.U32BE();
        if (size < kBoxHeaderBytes || size > userData.size() - i) {
            ++i;
            continue;
        }
        ReadItem(type, userData.subspan(i + kBoxHeaderBytes, size - kBoxHeaderBytes));
        i += size;
    }
}

// An item holds "data" boxes: type indicator (4 bytes: version and a well-known type, 1 for
// UTF-8 text), 4 reserved bytes, the value. Texts take the first; cover art takes each.
void M4aTagReader::ReadItem(std::span<const BYTE> type, std::span<const BYTE> content) {
    ByteCursor cursor(content);
    TagInfo& info = Info();
    while (auto data = NextChild(cursor)) {
        if (!IsType(data->type, "data") || data->content.Remaining() < 8)
            return;
        DWORD typeIndicator = data->content.U32BE();
        data->content.Skip(4);
        auto value = data->content.Rest();
        if (IsType(type, "covr")) {
            AddPicture(static_cast<DWORD>(PictureCount()), value);
            continue;
        }
        // A genre as a number is the genre list's index plus one; as text it is the name.
        bool number = (typeIndicator & 0xFFFFFF) != 1 && value.size() == 2;
        if (IsAnyOf(type, {"\xA9gen", "gnre"}) && number) {
            if (const WCHAR* name = Id3GenreName(size_t((value[0] << 8) | value[1]) - 1))
                std::copy_n(name, std::char_traits<char16_t>::length(name) + 1, info.genre);
        } else if (!IsType(type, "gnre")) {
            WCHAR* field = IsType(type, "\xA9nam")   ? info.title
                           : IsType(type, "\xA9" "ART") ? info.artist
                           : IsType(type, "\xA9" "alb") ? info.album
                                                      : info.genre;
            DecodeUtf8(value, field, kTagTextChars);
        }
        return;
    }
}

void M4aTagReader::FinishFigures(std::uint64_t fileSize) {
    TagInfo& info = Info();
    info.channels = m_channels;
    info.sampleRateHz = m_sampleRate;
    DWORD ticksPerSecond = m_timeScale ? m_timeScale : m_sampleRate;
    std::uint64_t duration = ticksPerSecond ? m_mediaTicks / ticksPerSecond : 0;
    info.durationSec = SaturateToDword(duration);
    info.bitRateBps = SaturateToDword(duration ? fileSize * 8 / duration : 0);
}

}  // namespace tunora
