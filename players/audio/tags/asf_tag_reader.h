// ASF files (extensions WMA, ASF, WMV): stream figures from the File Properties object and the
// first audio stream, title and author from the Content Description, album and genre from the
// Extended Content Description, the Content Branding banner as a picture. True (kind 13) only
// for a file whose first audio or video stream is Windows Media Audio 2, Professional or
// Lossless; a file whose first such stream is video is refused.
#pragma once

#include "tag_reader.h"

namespace tunora {

class AsfHeader;

class WmaTagReader final : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;

private:
    bool ReadFileProperties(const AsfHeader& header);
    bool ReadAudioStream(const AsfHeader& header);
    bool ReadContentDescription(const AsfHeader& header);
    bool ReadExtendedContentDescription(const AsfHeader& header);
    bool ReadContentBranding(const AsfHeader& header);
};

}  // namespace tunora
