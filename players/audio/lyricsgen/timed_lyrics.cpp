/*
 * Turns .lrc text into timed lines and builds a song around them. ParseTimedLyrics cuts the text
 * at line feeds, lets ParseLine accept or refuse each piece, and sorts what was accepted.
 * SongWithLyrics takes those lines in the order given, packs them into a lyrics frame behind the
 * text frames, and joins the new tag to the audio that follows the old one. Both work on memory
 * alone and keep no state between calls.
 */
#include "timed_lyrics.h"

#include "support/id3_writer.h"

#include "tags/id3v2_tag.h"

#include <nemar/utf.h>

#include <algorithm>
#include <charconv>

namespace tunora::lyricsgen {
namespace {

// "[m:ss]" or "[m:ss.xx]" at the start of line: the time in 10 ms units and the text after it.
std::optional<testing::LyricsLine> ParseLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string_view::npos)
        return std::nullopt;
    const std::string_view stamp = line.substr(1, close - 1);
    const size_t colon = stamp.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    // Accepts a field only when all of it is digits: from_chars stops at the first other
    // character, so "5x" leaves end short of the field's end. An empty field and a number too
    // large for unsigned fail as well.
    const auto number = [](std::string_view digits, unsigned* value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                  *value);
        return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    };
    unsigned minutes = 0;
    unsigned seconds = 0;
    unsigned hundredths = 0;
    const std::string_view rest = stamp.substr(colon + 1);
    const size_t dot = rest.find('.');
    // Without a dot, substr(0, npos) takes the whole rest as the seconds.
    if (!number(stamp.substr(0, colon), &minutes) || !number(rest.substr(0, dot), &seconds) ||
        seconds >= 60)
        return std::nullopt;
    if (dot != std::string_view::npos) {
        // Only two digits count, so ".257" is read as 25. A dot with nothing after it refuses the
        // line.
        std::string_view fraction = rest.substr(dot + 1).substr(0, 2);
        if (!number(fraction, &hundredths))
            return std::nullopt;
        if (fraction.size() == 1)
            hundredths *= 10;
    }
    testing::LyricsLine parsed;
    // "[1:02.5]" gives (1 * 60 + 2) * 100 + 50 = 6250.
    parsed.timeCs = (minutes * 60 + seconds) * 100 + hundredths;
    parsed.text = nemar::Utf8ToUtf16(line.substr(close + 1));
    return parsed;
}

}  // namespace

std::optional<std::vector<testing::LyricsLine>> ParseTimedLyrics(std::string_view utf8Text) {
    std::vector<testing::LyricsLine> lines;
    size_t start = 0;
    while (start <= utf8Text.size()) {
        // The last line may lack a line feed: find then gives npos, min turns that into the text's
        // size, and start passes the size and ends the loop.
        const size_t end = std::min(utf8Text.find('\n', start), utf8Text.size());
        if (auto line = ParseLine(utf8Text.substr(start, end - start)))
            lines.push_back(*line);
        start = end + 1;
    }
    if (lines.empty())
        return std::nullopt;
    // A stable sort keeps lines with equal stamps in the order of the text.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.timeCs < b.timeCs; });
    return lines;
}

testing::Bytes SongWithLyrics(std::span<const BYTE> song, const SongTags& tags,
                              const std::vector<testing::LyricsLine>& lines) {
    size_t audioStart = 0;
    // Without an ID3v2 header the whole song is audio. A header that claims more than the song
    // holds is cut to the song's size, since subspan must not start past the end.
    if (const auto header = ParseId3v2Header(song))
        audioStart = static_cast<size_t>(std::min<std::uint64_t>(header->TotalSize(), song.size()));
    testing::Id3v2Writer tag(3);
    const std::pair<const char*, const std::u16string*> texts[] = {
        {"TIT2", &tags.title}, {"TPE1", &tags.artist}, {"TALB", &tags.album}};
    for (const auto& [id, text] : texts)
        if (!text->empty())
            tag.Text(id, testing::Id3Encoding::Utf16Bom, *text);
    tag.Frame("USLT", testing::UsltFrameData(testing::LyricsBlock(lines)));
    return testing::Concat({tag.Build(), song.subspan(audioStart)});
}

}  // namespace tunora::lyricsgen
