// Short tones encoded by the ffmpeg command-line tool at test time, in the formats the readers
// take. Each encoding is made once per test process and kept in memory.
#pragma once

#include "support/byte_builder.h"

#include <optional>
#include <string>

namespace tunora::testing {

// True when the ffmpeg tool can be run.
bool HaveFfmpeg();

// Encodes a sine tone of durationSec seconds with the given output options (codec, rate,
// channels, metadata, muxer) into a file of the given extension and returns its bytes; null
// when ffmpeg fails. Example: EncodeTone(3, "-c:a libmp3lame -b:a 128k", "mp3").
std::optional<Bytes> EncodeTone(double durationSec, const std::string& options,
                                const std::string& extension);

// Writes bytes to a new file in a private temporary folder and returns its host path; the
// folder goes when the process ends.
std::string WriteTempFile(const Bytes& bytes, const std::string& name);

}  // namespace tunora::testing
