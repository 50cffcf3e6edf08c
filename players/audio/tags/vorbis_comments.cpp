// The Vorbis comment reader.
#include "vorbis_comments.h"

#include "byte_cursor.h"
#include "byte_stream.h"
#include "tag_reader.h"
#include "text_decode.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tunora {
namespace {

// The bytes of a comment looked at: enough for the longest name below and a value that fills
// a field (255 characters of up to four bytes each). The rest of a longer comment is skipped.
constexpr size_t kCommentPeekBytes = 8 + 4 * kTagTextChars;

struct CommentField {
    std::string_view name;  // with its "="
    WCHAR (TagInfo::*field)[kTagTextChars];
};
constexpr CommentField kFields[] = {
    {"TITLE=", &TagInfo::title},
    {"ARTIST=", &TagInfo::artist},
    {"ALBUM=", &TagInfo::album},
    {"GENRE=", &TagInfo::genre},
};

bool StartsWithName(std::span<const BYTE> comment, std::string_view name) {
    if (comment.size() < name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        BYTE c = comment[i];
        if (c >= 'a' && c <= 'z')
            c = BYTE(c - 'a' + 'A');
        if (c != BYTE(name[i]))
            return false;
    }
    return true;
}

DWORD ReadLength(ByteStream& stream, bool& ok) {
    BYTE bytes[4];
    ok = stream.ReadExact(bytes, 4);
    return ok ? ByteCursor(bytes).U32LE() : 0;
}

}  // namespace

bool ReadVorbisComments(TagReader& reader, ByteStream& stream) {
    bool ok = false;
    DWORD vendorBytes = ReadLength(stream, ok);
    if (!ok || !stream.Skip(vendorBytes))
        return false;
    DWORD count = ReadLength(stream, ok);
    if (!ok)
        return false;
    BYTE peek[kCommentPeekBytes];
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = ReadLength(stream, ok);
        if (!ok)
            return false;
        size_t peeked = std::min<size_t>(length, sizeof peek);
        if (!stream.ReadExact(peek, peeked) || !stream.Skip(length - peeked))
            return false;
        std::span<const BYTE> comment(peek, peeked);
        for (const CommentField& f : kFields) {
            if (StartsWithName(comment, f.name)) {
                DecodeUtf8(comment.subspan(f.name.size()), reader.Info().*f.field,
                           kTagTextChars);
                break;
            }
        }
    }
    return true;
}

}  // namespace tunora
