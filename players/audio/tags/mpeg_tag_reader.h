// MP3 and MP2 files: ID3 tags, then the stream figures from the first frames and, for
// variable bit rate files, from a Xing or VBRI header in the first frame. Always reads as
// its format (kind 6); a file whose frames cannot be found keeps its tags only.
#pragma once

#include "tag_reader.h"

#include <cstdint>
#include <optional>

namespace tunora {

class ByteWindow;
struct MpegFrameHeader;

class MpegTagReader final : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;

private:
    // Looks for a Xing, Info or VBRI header in the frame at audioStart; when found, fills the
    // record's sample rate, frame count, byte count and duration and moves audioStart past
    // it. True when the header marks a variable bit rate (Xing, VBRI).
    bool ReadVbrHeader(ByteWindow& window, std::uint64_t& audioStart);
    std::optional<std::uint64_t> FindFirstFrame(ByteWindow& window, std::uint64_t start);
    bool HasVaryingBitRate(ByteWindow& window, std::uint64_t first,
                           const MpegFrameHeader& header);

    bool m_vbrFrameCount = false;
    bool m_vbrDuration = false;
};

}  // namespace tunora
