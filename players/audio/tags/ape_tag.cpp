// The APE tag reader.
#include "ape_tag.h"

#include "byte_cursor.h"
#include "byte_source.h"
#include "tag_reader.h"
#include "text_decode.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace tunora {
namespace {

// Reads an APE tag from the back of the file: ReadFooter checks the last 32 bytes, ReadApeTag
// loads the items in front of them in one block and walks them forward, and ReadItem puts known
// texts into TagInfo and the front cover into the reader's pictures. Sizes and counts come from
// the file, so they are checked before use.
constexpr size_t kFooterBytes = 32;
constexpr size_t kId3v1Bytes = 128;
constexpr DWORD kMaxVersion = 2000;
constexpr DWORD kMaxItems = 65536;
constexpr DWORD kMaxItemBytes = 16 * 1024 * 1024;
constexpr DWORD kIsHeaderFlag = 1u << 29;

struct ApeFooter {
    DWORD tagBytes;  // items plus footer
    DWORD itemCount;
};

// A valid footer in the 32 bytes that end at end, whose items lie inside the file.
std::optional<ApeFooter> ReadFooter(ByteSource& source, std::uint64_t end) {
    BYTE bytes[kFooterBytes];
    // The length test comes first because the unsigned subtraction would wrap on a shorter file.
    if (end < kFooterBytes || !source.Seek(end - kFooterBytes) || !source.ReadExact(bytes, 32) ||
        std::memcmp(bytes, "APETAGEX", 8) != 0)
        return std::nullopt;
    ByteCursor cursor(std::span<const BYTE>(bytes).subspan(8));
    DWORD version = cursor.U32LE();
    // Braces evaluate left to right, so the size is read before the count, as they lie in the
    // footer.
    ApeFooter footer{cursor.U32LE(), cursor.U32LE()};
    DWORD flags = cursor.U32LE();
    // The lower bound on tagBytes must precede the subtraction. The upper bound against end keeps
    // the later seek from wrapping: 1032 tag bytes in a 1000-byte file are refused.
    if (version > kMaxVersion || footer.itemCount > kMaxItems ||
        footer.tagBytes < kFooterBytes || footer.tagBytes - kFooterBytes > kMaxItemBytes ||
        (flags & kIsHeaderFlag) || footer.tagBytes > end)
        return std::nullopt;
    return footer;
}

bool SameKey(std::span<const BYTE> key, std::string_view name) {
    // Equal lengths also keep the index below inside both strings.
    if (key.size() != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        auto lower = [](BYTE c) { return c >= 'A' && c <= 'Z' ? BYTE(c - 'A' + 'a') : c; };
        if (lower(key[i]) != lower(BYTE(name[i])))
            return false;
    }
    return true;
}

struct TextKey {
    std::string_view key;
    WCHAR (TagInfo::*field)[kTagTextChars];
};
constexpr TextKey kTextKeys[] = {{"Title", &TagInfo::title},
                                 {"Artist", &TagInfo::artist},
                                 {"Album", &TagInfo::album},
                                 {"Genre", &TagInfo::genre}};

void ReadItem(TagReader& reader, std::span<const BYTE> key, std::span<const BYTE> value) {
    for (const TextKey& text : kTextKeys) {
        if (SameKey(key, text.key)) {
            DecodeUtf8(value, reader.Info().*text.field, kTagTextChars);
            return;
        }
    }
    if (SameKey(key, "Cover Art (front)")) {
        auto zero = std::find(value.begin(), value.end(), BYTE(0));
        // A value without a zero has no image part and is skipped; with the zero at index 5 the
        // image starts at 6.
        if (zero != value.end())
            reader.AddPicture(static_cast<DWORD>(reader.PictureCount()),
                              value.subspan(zero - value.begin() + 1));
    }
}

}  // namespace

bool ReadApeTag(TagReader& reader, ByteSource& source) {
    std::uint64_t end = source.Size();
    auto footer = ReadFooter(source, end);
    if (!footer && end >= kId3v1Bytes) {
        char tag[3];
        if (source.Seek(end - kId3v1Bytes) && source.ReadExact(tag, 3) &&
            std::memcmp(tag, "TAG", 3) == 0) {
            // In a file of 10128 bytes the end moves to 10000 and the footer is sought at 9968.
            end -= kId3v1Bytes;
            footer = ReadFooter(source, end);
        }
    }
    std::vector<BYTE> items;
    // tagBytes counts the footer: 532 means 500 bytes of items, starting 532 before the end.
    if (!footer || !source.Seek(end - footer->tagBytes) ||
        !source.ReadBlock(footer->tagBytes - kFooterBytes, items))
        return false;

    ByteCursor cursor(items);
    for (DWORD i = 0; i < footer->itemCount; ++i) {
        DWORD valueBytes = cursor.U32LE();
        cursor.U32LE();  // item flags
        if (!cursor.Ok())
            break;
        auto rest = cursor.Rest();
        auto zero = std::find(rest.begin(), rest.end(), BYTE(0));
        if (zero == rest.end())
            break;
        auto key = cursor.Take(zero - rest.begin());
        // The key's zero belongs to neither length: for Title and a 4-byte value the cursor moves
        // 5, 1 and 4.
        cursor.Skip(1);
        auto value = cursor.Take(valueBytes);
        // A value running past the block ends the walk; items already read are kept and the result
        // is still true.
        if (!cursor.Ok())
            break;
        ReadItem(reader, key, value);
    }
    return true;
}

}  // namespace tunora
