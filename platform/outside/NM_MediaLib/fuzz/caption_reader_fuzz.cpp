// Reads arbitrary bytes as a SAMI file, an SRT file and an MP3's ID3v2 tag: every input is read
// within its bounds, and each text copies into a caller's buffer terminated.
#include "caption_readers.h"
#include "sylt_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Copies every text as the library's callers take it: into their fixed buffers.
void CopyAll(const std::vector<nemar::medialib::Cue>& cues) {
    WCHAR caption[1024];
    for (const auto& cue : cues)
        nemar::medialib::CopyBounded(cue.text, caption, 1024);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& track : nemar::medialib::ReadSami(bytes))
        CopyAll(track.cues);
    for (const auto& track : nemar::medialib::ReadSrt(bytes))
        CopyAll(track.cues);
    CopyAll(nemar::medialib::ReadSyltLyrics(bytes));
    return 0;
}
