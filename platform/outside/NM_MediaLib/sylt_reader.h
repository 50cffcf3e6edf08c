// Timed lyrics of an MP3: the first "SYLT" frame of the ID3v2 tag at the file's start (versions
// 2.3 and 2.4), its lines with their times. A line's end is the next line's start.
#pragma once

#include "caption_track.h"

#include <string>
#include <vector>

namespace nemar::medialib {

// The lines, by time; empty when the file has no readable SYLT frame. `bytes` may be only the
// file's start: a tag that runs past them is read as far as they go.
std::vector<Cue> ReadSyltLyrics(const std::string& bytes);

}  // namespace nemar::medialib
