// The ASF reader. Every object is parsed from the Header Object's bytes in memory, and every
// length inside an object is checked against the object: a string, value or banner that
// claims more than its object holds ends the read with what was filled so far.
#include "asf_tag_reader.h"

#include "asf_header.h"
#include "byte_cursor.h"
#include "byte_source.h"
#include "text_decode.h"

#include <algorithm>

namespace tunora {
namespace {

// Bytes of a text read into a record field: 255 UTF-16 characters.
constexpr size_t kTextBytes = 2 * (kTagTextChars - 1);
// Descriptor names longer than this are not ours to read ("WM/AlbumTitle" is 28 bytes).
constexpr size_t kMaxNameBytes = 100;

constexpr WORD kWmaFormatTags[] = {0x161, 0x162, 0x163};  // WMA 2, Professional, Lossless

void StoreUtf16Text(std::span<const BYTE> bytes, WCHAR* field) {
    CopyUtf16(bytes.first(std::min(bytes.size(), kTextBytes)), false, field, kTagTextChars);
}

// True when the UTF-16LE name begins with the ASCII prefix.
bool NameStartsWith(std::span<const BYTE> name, std::string_view prefix) {
    if (name.size() < 2 * prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (name[2 * i] != BYTE(prefix[i]) || name[2 * i + 1] != 0)
            return false;
    return true;
}

}  // namespace

bool WmaTagReader::Read(ByteSource& source) {
    AsfHeader header;
    if (!header.Load(source) || header.Reserved2() != 2)
        return false;
    TagInfo& info = Info();
    std::uint64_t size = source.Size();
    info.byteCount = SaturateToDword(size > header.Size() ? size - header.Size() : 0);

    if (!ReadFileProperties(header) || !ReadAudioStream(header) ||
        !ReadContentDescription(header) || !ReadExtendedContentDescription(header) ||
        !ReadContentBranding(header))
        return false;
    info.kind = MediaKind::Asf;
    return true;
}

// Data packets count (64-bit at 32), play duration (64-bit at 40, 100 ns units) and preroll
// (64-bit at 56, milliseconds).
bool WmaTagReader::ReadFileProperties(const AsfHeader& header) {
    const AsfObject* object = header.Find(kAsfFileProperties);
    if (!object || object->data.size() + kAsfObjectHeaderBytes > 128)
        return false;
    ByteCursor cursor(object->data);
    cursor.Skip(32);
    std::uint64_t packets = cursor.U64LE();
    std::uint64_t playDuration = cursor.U64LE();
    cursor.U64LE();  // send duration
    std::uint64_t prerollMs = cursor.U64LE();
    if (!cursor.Ok())
        return false;
    TagInfo& info = Info();
    info.frameCount = static_cast<DWORD>(packets);
    std::uint64_t playMs = playDuration / 10000;
    info.durationSec = SaturateToDword(playMs > prerollMs ? (playMs - prerollMs) / 1000 : 0);
    return true;
}

// The first Stream Properties object of audio or video: its stream type, 38 bytes (error
// correction type, time offset, the two data lengths, flags, reserved), then the audio
// format's tag, channels, samples per second and average bytes per second.
bool WmaTagReader::ReadAudioStream(const AsfHeader& header) {
    for (const AsfObject& object : header.Children()) {
        if (object.id != kAsfStreamProperties)
            continue;
        ByteCursor cursor(object.data);
        auto type = cursor.Take(16);
        if (!cursor.Ok())
            return false;
        if (std::equal(type.begin(), type.end(), kAsfVideoMedia.begin()))
            return false;
        if (!std::equal(type.begin(), type.end(), kAsfAudioMedia.begin()))
            continue;
        cursor.Skip(38);
        WORD formatTag = cursor.U16LE();
        WORD channels = cursor.U16LE();
        DWORD samplesPerSecond = cursor.U32LE();
        DWORD averageBytesPerSecond = cursor.U32LE();
        if (!cursor.Ok() || std::find(std::begin(kWmaFormatTags), std::end(kWmaFormatTags),
                                      formatTag) == std::end(kWmaFormatTags))
            return false;
        TagInfo& info = Info();
        info.channels = channels;
        info.sampleRateHz = samplesPerSecond;
        info.bitRateBps = SaturateToDword(std::uint64_t(averageBytesPerSecond) * 8);
        return true;
    }
    return false;
}

// Five lengths (title, author, copyright, description, rating), then the strings in order.
bool WmaTagReader::ReadContentDescription(const AsfHeader& header) {
    const AsfObject* object = header.Find(kAsfContentDescription);
    if (!object)
        return true;
    ByteCursor cursor(object->data);
    WORD titleBytes = cursor.U16LE();
    WORD authorBytes = cursor.U16LE();
    cursor.Skip(6);
    auto title = cursor.Take(titleBytes);
    auto author = cursor.Take(authorBytes);
    if (!cursor.Ok())
        return false;
    StoreUtf16Text(title, Info().title);
    StoreUtf16Text(author, Info().artist);
    return true;
}

// Descriptors: name length, name, value type (0 text), value length, value.
bool WmaTagReader::ReadExtendedContentDescription(const AsfHeader& header) {
    const AsfObject* object = header.Find(kAsfExtendedContentDescription);
    if (!object)
        return true;
    ByteCursor cursor(object->data);
    WORD count = cursor.U16LE();
    bool album = false, genre = false;
    for (WORD i = 0; i < count && cursor.Ok() && !(album && genre); ++i) {
        WORD nameBytes = cursor.U16LE();
        auto name = cursor.Take(nameBytes);
        WORD valueType = cursor.U16LE();
        WORD valueBytes = cursor.U16LE();
        auto value = cursor.Take(valueBytes);
        if (!cursor.Ok())
            return false;
        if (valueType != 0 || name.size() > kMaxNameBytes)
            continue;
        if (!album && NameStartsWith(name, "WM/AlbumTitle")) {
            StoreUtf16Text(value, Info().album);
            album = true;
        } else if (!genre && NameStartsWith(name, "WM/Genre")) {
            StoreUtf16Text(value, Info().genre);
            genre = true;
        }
    }
    return cursor.Ok();
}

// Banner image type (32-bit), banner image size (32-bit), image.
bool WmaTagReader::ReadContentBranding(const AsfHeader& header) {
    const AsfObject* object = header.Find(kAsfContentBranding);
    if (!object)
        return true;
    ByteCursor cursor(object->data);
    DWORD imageType = cursor.U32LE();
    DWORD imageBytes = cursor.U32LE();
    auto image = cursor.Take(imageBytes);
    if (!cursor.Ok())
        return false;
    if (!image.empty())
        AddPicture(imageType, image);
    return true;
}

}  // namespace tunora
