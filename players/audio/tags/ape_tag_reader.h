// Monkey's Audio files (extension APE), and the base of the WavPack and Musepack readers that
// share its APE tag code. ID3 tags are read first, so APE tag values replace ID3 values.
// ApeTagReader::Read is true (kind 1) only when the file has an APE tag; its duration and bit
// rate come from the Monkey's Audio header either way.
#pragma once

#include "tag_reader.h"

namespace tunora {

class ApeTagReader : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;

protected:
    // ID3 tags, then the Monkey's Audio header behind the ID3v2 tag, when there is one:
    // channels, sample rate, duration and bit rate.
    void ReadMacHeader(ByteSource& source);
};

}  // namespace tunora
