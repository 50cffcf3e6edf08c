// ID3v1 and ID3v2 tags into the record.
#include "id3_reader.h"

#include "byte_cursor.h"
#include "byte_source.h"
#include "id3_genres.h"
#include "id3v2_tag.h"
#include "tag_reader.h"
#include "text_decode.h"

#include <algorithm>
#include <cstring>

namespace tunora {
namespace {

constexpr size_t kId3v1Bytes = 128;

enum class Id3Target { Title, Artist, Album, Genre, Picture };

struct Id3FrameKind {
    const char* v22;
    const char* v23;
    Id3Target target;
};
constexpr Id3FrameKind kFrameKinds[] = {
    {"TT2", "TIT2", Id3Target::Title},  {"TP1", "TPE1", Id3Target::Artist},
    {"TAL", "TALB", Id3Target::Album},  {"TCO", "TCON", Id3Target::Genre},
    {"PIC", "APIC", Id3Target::Picture},
};

const Id3FrameKind* FindFrameKind(const char* id, bool v22) {
    for (const Id3FrameKind& kind : kFrameKinds)
        if (std::strcmp(id, v22 ? kind.v22 : kind.v23) == 0)
            return &kind;
    return nullptr;
}

// A genre text: "(17)" names genre 17 of the list, "(17)Text" is "Text", a text without the
// leading parenthesis stands as it is. A number outside the list leaves the genre.
void ApplyGenreText(const WCHAR* text, WCHAR* genre) {
    if (text[0] != u'(') {
        std::copy_n(text, kTagTextChars, genre);
        return;
    }
    const WCHAR* close = text + 1;
    while (*close && *close != u')')
        ++close;
    // Without a closing parenthesis the text is no genre reference, so "(Live" is copied whole,
    // parenthesis included.
    if (*close != u')') {
        std::copy_n(text, kTagTextChars, genre);
        return;
    }
    if (close[1] != 0) {
        std::copy_n(close + 1, kTagTextChars - (close + 1 - text), genre);
        return;
    }
    // Builds the number digit by digit: "(17)" gives 1, then 1 * 10 + 7 = 17. A non-digit such as
    // in "(RX)", or a fourth digit, returns with the genre unchanged; "()" ends with digits at 0
    // and also changes nothing.
    size_t index = 0;
    size_t digits = 0;
    for (const WCHAR* c = text + 1; c < close; ++c, ++digits) {
        if (*c < u'0' || *c > u'9' || digits >= 3)
            return;
        index = index * 10 + (*c - u'0');
    }
    if (const WCHAR* name = digits ? Id3GenreName(index) : nullptr)
        std::copy_n(name, std::char_traits<char16_t>::length(name) + 1, genre);
}

// Offset just past the terminator of a text in the given encoding, or 0 when there is none:
// one zero byte for encodings 0 and 3, two zero bytes at an even offset for 1 and 2.
size_t PastTerminator(std::span<const BYTE> text, BYTE encoding) {
    if (encoding == 1 || encoding == 2) {
        // Steps by whole UTF-16 units so that zero bytes of two neighbouring characters are not
        // taken for a terminator: in 41 00 00 01 the zeros at offsets 1 and 2 belong to different
        // units.
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            if (text[i] == 0 && text[i + 1] == 0)
                return i + 2;
        return 0;
    }
    auto zero = std::find(text.begin(), text.end(), BYTE(0));
    return zero == text.end() ? 0 : size_t(zero - text.begin()) + 1;
}

// "APIC": encoding, MIME type and its zero, picture type, description and its terminator,
// image. "PIC": encoding, three-character image format, picture type, description, image.
void ReadPictureFrame(TagReader& reader, std::span<const BYTE> data, bool v22) {
    ByteCursor cursor(data);
    BYTE encoding = cursor.U8();
    if (encoding > 3)
        return;
    if (v22) {
        cursor.Skip(3);
    } else {
        // The MIME type ends with a single zero byte whatever the frame's encoding byte says,
        // hence the fixed encoding 0 here.
        size_t mimeEnd = PastTerminator(cursor.Rest(), 0);
        if (mimeEnd == 0)
            return;
        cursor.Skip(mimeEnd);
    }
    BYTE pictureType = cursor.U8();
    // An empty description still has its terminator, so a valid offset is at least 1, or 2 for
    // UTF-16. Zero therefore covers both a frame that ran out of bytes and a missing terminator,
    // and the picture is dropped.
    size_t descriptionEnd = cursor.Ok() ? PastTerminator(cursor.Rest(), encoding) : 0;
    if (descriptionEnd == 0)
        return;
    cursor.Skip(descriptionEnd);
    reader.AddPicture(pictureType, cursor.Rest());
}

// Writes one frame into the record. A frame that is unknown, unreadable or fails to decode leaves
// its field alone, which keeps a value set earlier. When a text frame occurs twice, the later one
// that decodes wins, while each usable picture frame is passed to AddPicture.
void ApplyFrame(TagReader& reader, const Id3v2Frame& frame, bool v22) {
    const Id3FrameKind* kind = FindFrameKind(frame.id, v22);
    if (!kind || frame.unreadable)
        return;
    TagInfo& info = reader.Info();
    WCHAR text[kTagTextChars];
    switch (kind->target) {
        case Id3Target::Title: DecodeTextFrame(frame.data, info.title, kTagTextChars); break;
        case Id3Target::Artist: DecodeTextFrame(frame.data, info.artist, kTagTextChars); break;
        case Id3Target::Album: DecodeTextFrame(frame.data, info.album, kTagTextChars); break;
        case Id3Target::Genre:
            if (DecodeTextFrame(frame.data, text, kTagTextChars))
                ApplyGenreText(text, info.genre);
            break;
        case Id3Target::Picture: ReadPictureFrame(reader, frame.data, v22); break;
    }
}

}  // namespace

bool DecodeTextFrame(std::span<const BYTE> data, WCHAR* out, size_t maxChars) {
    if (data.size() < 2)
        return false;
    std::span<const BYTE> text = data.subspan(1);
    switch (data[0]) {
        case 0: DecodeAnsi(text, out, maxChars); return true;
        case 1: {
            // Two bytes of text are needed for the mark test below; requiring four bytes in all
            // also rejects a frame that holds nothing but the encoding byte and a mark.
            if (data.size() < 4)
                return false;
            // The byte-order mark; text without one is taken as little-endian.
            bool bigEndian = text[0] == 0xFE && text[1] == 0xFF;
            bool hasMark = bigEndian || (text[0] == 0xFF && text[1] == 0xFE);
            CopyUtf16(hasMark ? text.subspan(2) : text, bigEndian, out, maxChars);
            return true;
        }
        case 2: CopyUtf16(text, true, out, maxChars); return true;
        case 3: DecodeUtf8(text, out, maxChars); return true;
        default: return false;
    }
}

bool ReadId3v1(TagReader& reader, ByteSource& source) {
    std::uint64_t position = source.Tell();
    BYTE tag[kId3v1Bytes];
    // The size test comes first because the subtraction would wrap around for a file shorter than
    // the tag.
    bool found = source.Size() >= kId3v1Bytes && source.Seek(source.Size() - kId3v1Bytes) &&
                 source.ReadExact(tag, sizeof tag) && std::memcmp(tag, "TAG", 3) == 0;
    if (found) {
        TagInfo& info = reader.Info();
        std::span<const BYTE> bytes(tag);
        DecodeAnsi(bytes.subspan(3, 30), info.title, kTagTextChars);
        DecodeAnsi(bytes.subspan(33, 30), info.artist, kTagTextChars);
        DecodeAnsi(bytes.subspan(63, 30), info.album, kTagTextChars);
        // A genre byte of 148 or more has no name, so the genre already in the record stays.
        if (const WCHAR* name = Id3GenreName(tag[127]))
            std::copy_n(name, std::char_traits<char16_t>::length(name) + 1, info.genre);
    }
    source.Seek(position);
    return found;
}

bool ReadId3v2(TagReader& reader, ByteSource& source) {
    std::uint64_t position = source.Tell();
    // Cleared before loading, so a file without a tag does not keep the size of an earlier one.
    reader.SetId3v2TagSize(0);
    Id3v2Tag tag;
    bool found = tag.Load(source);
    if (found) {
        reader.SetId3v2TagSize(tag.Header().TotalSize());
        bool v22 = tag.Header().major == 2;
        // Frame data lives only during the callback, so ApplyFrame has to finish its decoding
        // there. The version is passed along because it selects both the id column and the picture
        // layout.
        tag.ForEachFrame([&](const Id3v2Frame& frame) { ApplyFrame(reader, frame, v22); });
    }
    source.Seek(position);
    return found;
}

bool ReadId3(TagReader& reader, ByteSource& source) {
    // This order gives version 2 its precedence, since the second call overwrites only fields
    // whose frames decode. Both results are dropped: a file with no tag at all is no failure.
    ReadId3v1(reader, source);
    ReadId3v2(reader, source);
    return true;
}

}  // namespace tunora
