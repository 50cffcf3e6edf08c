// WAV files (extension WAV): no tags, only the stream figures of the "fmt " chunk and the
// kind by the format tag: 1 PCM (kind 12), 2 Microsoft ADPCM (10), 17 IMA ADPCM (11). Any
// other format is false.
#pragma once

#include "tag_reader.h"

namespace tunora {

class WavTagReader final : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;
};

}  // namespace tunora
