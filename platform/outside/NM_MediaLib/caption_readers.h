// The caption files the media library finds beside a medium (same base name): SAMI (.smi),
// one track per caption class, named by the class's style; and SRT (.srt), one track without a
// language name. Malformed cues are skipped; an empty result means no captions.
#pragma once

#include "caption_track.h"

#include <string>
#include <vector>

namespace nemar::medialib {

// Caption files larger than this are not read: a caption file of real media is far smaller,
// and the whole file is held while it is parsed.
inline constexpr std::size_t kMaxCaptionFileBytes = 8 * 1024 * 1024;

std::vector<CaptionTrack> ReadSami(const std::string& bytes);
std::vector<CaptionTrack> ReadSrt(const std::string& bytes);

}  // namespace nemar::medialib
