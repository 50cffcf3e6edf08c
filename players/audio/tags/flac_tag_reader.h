// FLAC files: the metadata blocks of a native FLAC stream (stream information, Vorbis comment,
// pictures). True (kind 4) once the walk reached the block marked last; on failure the title,
// artist and album are cleared (the genre stays).
#pragma once

#include "tag_reader.h"

#include <span>

namespace tunora {

class FlacTagReader final : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;

private:
    void ReadStreamInfo(std::span<const BYTE> block, std::uint64_t fileSize);
    void ReadPicture(std::span<const BYTE> block);
};

// Clears title, artist and album, as the Vorbis-comment readers do when a file fails.
void ClearCommentTexts(TagInfo& info);

}  // namespace tunora
