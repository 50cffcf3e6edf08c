// TTA files (extension TTA): ID3 tags and the "TTA1" header. True (kind 17) when the header is
// there.
#pragma once

#include "tag_reader.h"

namespace tunora {

class TtaTagReader final : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;
};

}  // namespace tunora
