// SRT captions: blocks parted by blank lines, each an optional counter, a time line
// "00:01:02,500 --> 00:01:04,000" and the text's lines. A block without a readable time line or
// without text is skipped.
#include "caption_readers.h"

#include <optional>

namespace nemar::medialib {
namespace {

// "HH:MM:SS,mmm" (or with '.') at the start of `text`, spaces before it allowed; milliseconds.
std::optional<std::int64_t> ParseTime(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    std::int64_t fields[4] = {};
    const char16_t separators[3] = {u':', u':', u','};
    for (int f = 0; f < 4; ++f) {
        int digits = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 9) {
            fields[f] = fields[f] * 10 + (text[i] - u'0');
            ++i;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        if (f < 3) {
            const bool dot = f == 2 && i < text.size() && text[i] == u'.';
            if (i >= text.size() || (text[i] != separators[f] && !dot))
                return std::nullopt;
            ++i;
        }
    }
    if (fields[1] > 59 || fields[2] > 59 || fields[3] > 999)
        return std::nullopt;
    return ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 1000 + fields[3];
}

std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::vector<CaptionTrack> ReadSrt(const std::string& bytes) {
    if (bytes.size() > kMaxCaptionFileBytes)
        return {};
    const std::vector<std::u16string> lines = Lines(DecodeText(bytes));
    CaptionTrack track{kNoLanguage, {}};
    for (std::size_t i = 0; i < lines.size();) {
        // One block: the lines up to the next blank one.
        std::size_t end = i;
        while (end < lines.size() && !lines[end].empty())
            ++end;
        for (std::size_t t = i; t < end; ++t) {
            const std::size_t arrow = lines[t].find(u"-->");
            if (arrow == std::u16string::npos)
                continue;
            auto start = ParseTime(std::u16string_view(lines[t]).substr(0, arrow));
            auto stop = ParseTime(std::u16string_view(lines[t]).substr(arrow + 3));
            std::u16string text;
            for (std::size_t l = t + 1; l < end; ++l)
                text += (text.empty() ? u"" : u"\n") + lines[l];
            if (start && stop && !text.empty())
                track.cues.push_back({*start, *stop, std::move(text)});
            break;
        }
        i = end + 1;
    }
    if (track.cues.empty())
        return {};
    return {std::move(track)};
}

}  // namespace nemar::medialib
