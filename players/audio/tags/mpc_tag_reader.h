// Musepack files (extension MPC): ID3 and APE tags, and the stream figures of a stream-version 7
// header ("MP+"). True (kind 7) when the header was read; the duration is not set.
#pragma once

#include "ape_tag_reader.h"

namespace tunora {

class MpcTagReader final : public ApeTagReader {
public:
    using ApeTagReader::ApeTagReader;
    bool Read(ByteSource& source) override;
};

}  // namespace tunora
