// Ogg Vorbis files: channels, sample rate and nominal bit rate from the identification header
// (the stream's first packet), the texts from the comment header (its second packet, read whole
// even when it spans pages). True (kind 9) when the comments were read; on failure the title,
// artist and album are cleared (the genre stays). The duration is not set.
#pragma once

#include "tag_reader.h"

namespace tunora {

class OggTagReader final : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;
};

}  // namespace tunora
