// The ID3v2 "SYLT" frame: text encoding (0 Latin-1, 1 UTF-16 with BOM, 2 UTF-16BE, 3 UTF-8),
// language, time stamp format (1 MPEG frames, 2 milliseconds), content type and a descriptor,
// then lines, each its text with the encoding's terminator and a 32-bit big-endian time.
// Every length comes from the file, so every read checks it against the bytes there are.
#include "sylt_reader.h"

#include <algorithm>
#include <cstdint>

namespace nemar::medialib {
namespace {

constexpr std::size_t kTagHeaderBytes = 10;
constexpr std::size_t kFrameHeaderBytes = 10;
// Time stamp format 1 counts MPEG frames: 1152 samples at 44.1 kHz, the usual MP3 frame.
constexpr double kMsPerMpegFrame = 1152.0 * 1000.0 / 44100.0;

std::uint32_t BigEndian(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

std::uint32_t Synchsafe(const std::string& b, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 7 | (static_cast<unsigned char>(b[at + i]) & 0x7F);
    return value;
}

// Undoes the tag-wide unsynchronisation of version 2.3: FF 00 stands for FF.
std::string Resynchronised(const std::string& tag) {
    std::string out;
    out.reserve(tag.size());
    for (std::size_t i = 0; i < tag.size(); ++i) {
        out += tag[i];
        if (tag[i] == '\xFF' && i + 1 < tag.size() && tag[i + 1] == '\0')
            ++i;
    }
    return out;
}

// Reads one terminated string of the encoding from `at`; false when no terminator is there.
bool ReadString(const std::string& body, std::size_t& at, int encoding, std::u16string* text) {
    const bool wide = encoding == 1 || encoding == 2;
    std::string raw;
    if (wide) {
        std::size_t i = at;
        while (i + 1 < body.size() && (body[i] != '\0' || body[i + 1] != '\0'))
            i += 2;
        if (i + 1 >= body.size())
            return false;
        raw = body.substr(at, i - at);
        at = i + 2;
    } else {
        const std::size_t end = body.find('\0', at);
        if (end == std::string::npos)
            return false;
        raw = body.substr(at, end - at);
        at = end + 1;
    }
    text->clear();
    switch (encoding) {
        case 0:
            for (char c : raw)
                *text += static_cast<char16_t>(static_cast<unsigned char>(c));
            break;
        case 1:
        case 2: {
            bool bigEndian = encoding == 2;
            std::size_t i = 0;
            if (encoding == 1 && raw.size() >= 2 && (raw[0] == '\xFE' || raw[0] == '\xFF')) {
                bigEndian = raw[0] == '\xFE';
                i = 2;
            }
            for (; i + 1 < raw.size(); i += 2) {
                const auto a = static_cast<unsigned char>(raw[i]);
                const auto b = static_cast<unsigned char>(raw[i + 1]);
                *text += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
            }
            break;
        }
        default: *text = DecodeText(raw); break;
    }
    return true;
}

std::vector<Cue> SyltLines(const std::string& body) {
    std::vector<Cue> lines;
    if (body.size() < 6)
        return lines;
    const int encoding = static_cast<unsigned char>(body[0]);
    const int timeFormat = static_cast<unsigned char>(body[4]);
    if (encoding > 3 || (timeFormat != 1 && timeFormat != 2))
        return lines;
    std::size_t at = 6;
    std::u16string text;
    if (!ReadString(body, at, encoding, &text))  // the descriptor
        return lines;
    while (at < body.size()) {
        if (!ReadString(body, at, encoding, &text) || body.size() - at < 4)
            break;  // a line cut short ends the frame
        const std::uint32_t stamp = BigEndian(body, at);
        at += 4;
        const auto ms = timeFormat == 2 ? static_cast<std::int64_t>(stamp)
                                        : static_cast<std::int64_t>(stamp * kMsPerMpegFrame);
        // Lines often begin with the line break that parts them from the one before.
        const std::size_t first = text.find_first_not_of(u"\r\n");
        lines.push_back({ms, -1, first == std::u16string::npos ? u"" : text.substr(first)});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Cue& a, const Cue& b) { return a.startMs < b.startMs; });
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        lines[i].endMs = lines[i + 1].startMs;
    return lines;
}

}  // namespace

std::vector<Cue> ReadSyltLyrics(const std::string& bytes) {
    if (bytes.size() < kTagHeaderBytes || bytes.compare(0, 3, "ID3") != 0)
        return {};
    const int version = static_cast<unsigned char>(bytes[3]);
    const int flags = static_cast<unsigned char>(bytes[5]);
    if (version != 3 && version != 4)
        return {};
    const std::size_t size = Synchsafe(bytes, 6);
    std::string tag = bytes.substr(kTagHeaderBytes, size);
    if (version == 3 && (flags & 0x80))
        tag = Resynchronised(tag);
    std::size_t at = 0;
    if ((flags & 0x40) && tag.size() >= 4) {  // an extended header to step over
        const std::size_t extended = version == 4 ? Synchsafe(tag, 0) : BigEndian(tag, 0) + 4;
        at = std::min(extended, tag.size());
    }
    while (tag.size() - at >= kFrameHeaderBytes && tag[at] != '\0') {
        const std::string id = tag.substr(at, 4);
        const std::size_t frameSize = version == 4 ? Synchsafe(tag, at + 4) : BigEndian(tag, at + 4);
        at += kFrameHeaderBytes;
        if (frameSize > tag.size() - at)
            break;  // a frame that says it is longer than the tag ends the reading
        if (id == "SYLT") {
            std::vector<Cue> lines = SyltLines(tag.substr(at, frameSize));
            if (!lines.empty())
                return lines;
        }
        at += frameSize;
    }
    return {};
}

}  // namespace nemar::medialib
