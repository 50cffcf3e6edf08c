// Finding and reading the caption file beside a medium and the ID3v2 tag at an MP3's start.
#include "side_files.h"

#include "caption_readers.h"
#include "sylt_reader.h"

#include <nemar/unique_handle.h>

#include <fileapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace nemar::medialib {
namespace {

// An ID3v2 tag holds its cover before the lyrics as often as after: the whole tag is read, up
// to this bound (a tag of real media with a large cover stays well below it).
constexpr std::size_t kMaxTagBytes = 16 * 1024 * 1024;
constexpr std::size_t kTagHeaderBytes = 10;

// The whole file when it opens and holds at most `limit` bytes, else its first `limit` bytes
// when `cut`; nothing when it cannot be opened or is too large and not to be cut.
std::optional<std::string> ReadFileBounded(const std::u16string& path, std::size_t limit,
                                           bool cut) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    DWORD high = 0;
    const DWORD low = GetFileSize(file.get(), &high);
    const std::uint64_t size = (std::uint64_t(high) << 32) | low;
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return std::nullopt;
    if (size > limit && !cut)
        return std::nullopt;
    std::string bytes;
    char chunk[64 * 1024];
    const std::size_t want = std::size_t(std::min<std::uint64_t>(size, limit));
    while (bytes.size() < want) {
        DWORD read = 0;
        const DWORD step = DWORD(std::min(sizeof(chunk), want - bytes.size()));
        if (!ReadFile(file.get(), chunk, step, &read, nullptr) || read == 0)
            break;
        bytes.append(chunk, read);
    }
    return bytes;
}

// The path without its extension: cut before the last "." of the last path element.
std::u16string BaseName(const std::u16string& path) {
    const std::size_t dot = path.find_last_of(u'.');
    const std::size_t slash = path.find_last_of(u"\\/");
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

bool HasExtension(const std::u16string& path, std::u16string_view extension) {
    if (path.size() < extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [](char16_t a, char16_t b) {
                          auto lower = [](char16_t c) {
                              return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
                          };
                          return lower(a) == lower(b);
                      });
}

// The tag's full length from its header (a syncsafe size after "ID3", version and flags), or
// 0 when the file does not start with one.
std::size_t TagLength(const std::string& header) {
    if (header.size() < kTagHeaderBytes || header.compare(0, 3, "ID3") != 0)
        return 0;
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (static_cast<unsigned char>(header[std::size_t(i)]) & 0x7F);
    return kTagHeaderBytes + size;
}

struct CaptionFormat {
    const char16_t* extension;
    std::vector<CaptionTrack> (*read)(const std::string& bytes);
};
constexpr CaptionFormat kCaptionFormats[] = {{u".smi", ReadSami}, {u".srt", ReadSrt}};

}  // namespace

std::vector<CaptionTrack> ReadCaptionsBeside(const std::u16string& mediaPath) {
    const std::u16string base = BaseName(mediaPath);
    for (const CaptionFormat& format : kCaptionFormats) {
        const std::u16string path = base + format.extension;
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        const std::optional<std::string> bytes = ReadFileBounded(path, kMaxCaptionFileBytes, false);
        return bytes ? format.read(*bytes) : std::vector<CaptionTrack>{};
    }
    return {};
}

std::vector<Cue> ReadLyricsOf(const std::u16string& mediaPath) {
    if (!HasExtension(mediaPath, u".mp3"))
        return {};
    const std::optional<std::string> header = ReadFileBounded(mediaPath, kTagHeaderBytes, true);
    const std::size_t length = header ? TagLength(*header) : 0;
    if (length == 0)
        return {};
    const std::optional<std::string> tag =
        ReadFileBounded(mediaPath, std::min(length, kMaxTagBytes), true);
    return tag ? ReadSyltLyrics(*tag) : std::vector<Cue>{};
}

}  // namespace nemar::medialib
