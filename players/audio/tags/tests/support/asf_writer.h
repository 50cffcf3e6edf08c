// Writes ASF files for the tests: a Header Object with the objects the readers look at, then a
// small Data Object.
#pragma once

#include "support/byte_builder.h"

#include "tags/asf_header.h"

#include <string>

namespace tunora::testing {

struct AsfDescriptor {
    std::u16string name;
    WORD type;  // 0 text
    Bytes value;
};

// UTF-16LE of text with its terminating zero, as ASF stores texts.
Bytes AsfText(std::u16string_view text);

class AsfWriter {
public:
    // Play duration in 100 ns units, preroll in milliseconds.
    AsfWriter& FileProperties(std::uint64_t packets, std::uint64_t playDuration,
                              std::uint64_t prerollMs);
    AsfWriter& Stream(const AsfGuid& type, WORD formatTag, WORD channels, DWORD rate,
                      DWORD averageBytesPerSecond);
    AsfWriter& ContentDescription(std::span<const BYTE> title, std::span<const BYTE> author);
    AsfWriter& ExtendedContent(const std::vector<AsfDescriptor>& descriptors);
    AsfWriter& Branding(DWORD imageType, std::span<const BYTE> image);
    AsfWriter& Object(const AsfGuid& id, std::span<const BYTE> data);
    // The second reserved byte of the Header Object (2 in every valid file).
    AsfWriter& Reserved2(BYTE value) {
        m_reserved2 = value;
        return *this;
    }
    Bytes Build() const;

private:
    ByteBuilder m_children;
    DWORD m_count = 0;
    BYTE m_reserved2 = 2;
};

}  // namespace tunora::testing
