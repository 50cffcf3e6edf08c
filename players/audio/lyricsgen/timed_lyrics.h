// Writes a song with the device's synchronised lyrics: timed lines ("[mm:ss.xx]text", as in an
// .lrc file) go into a lyrics block in an ID3v2.3 "USLT" frame, beside the title, artist and
// album, in front of the song's MPEG frames (an ID3v2 tag the song had is replaced).
#pragma once

#include "support/lyrics_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace tunora::lyricsgen {

struct SongTags {
    std::u16string title;
    std::u16string artist;
    std::u16string album;
};

// The timed lines of text, in time order; lines without a "[m:ss]" or "[m:ss.xx]" stamp are
// passed by. Nothing when no line has a stamp.
std::optional<std::vector<testing::LyricsLine>> ParseTimedLyrics(std::string_view utf8Text);

// song with its ID3v2 tag (if any) replaced by one holding the tags and the lyrics.
testing::Bytes SongWithLyrics(std::span<const BYTE> song, const SongTags& tags,
                              const std::vector<testing::LyricsLine>& lines);

}  // namespace tunora::lyricsgen
