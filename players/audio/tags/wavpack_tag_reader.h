// WavPack files (extension WV): ID3 and APE tags, then the stream figures from the block
// headers. Kind 16; true only for files of at most 16 bits per sample in at most two bytes,
// the ones the player can play.
#pragma once

#include "ape_tag_reader.h"

namespace tunora {

class WavPackTagReader final : public ApeTagReader {
public:
    using ApeTagReader::ApeTagReader;
    bool Read(ByteSource& source) override;
};

}  // namespace tunora
