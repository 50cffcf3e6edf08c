// The files the media library reads beside a medium and from its start: the caption file with
// the medium's base name (".smi" first, else ".srt") and an MP3's timed lyrics. Both are
// outside input: read through the device's file calls within a bound, parsed by the readers of
// caption_readers.h and sylt_reader.h.
#pragma once

#include "caption_track.h"

#include <string>
#include <vector>

namespace nemar::medialib {

// The caption tracks of the first caption file found beside `mediaPath`; empty when there is
// none, it is larger than kMaxCaptionFileBytes, or it holds no readable line.
std::vector<CaptionTrack> ReadCaptionsBeside(const std::u16string& mediaPath);

// The lyric lines of the SYLT frame in the ID3v2 tag at the start of an ".mp3" file; empty for
// other files and files without one.
std::vector<Cue> ReadLyricsOf(const std::u16string& mediaPath);

}  // namespace nemar::medialib
