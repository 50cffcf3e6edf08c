// The tag-reading sequence over memory for the tests.
#include "support/read_tags.h"

#include "tags/byte_source.h"
#include "tags/tag_reader_factory.h"

namespace tunora::testing {

// Reads tags from memory through the player's own entry point and hands out pictures as copies, so
// these outlive the result that frees the originals; an index past the count gives an empty
// vector.
Bytes TagReadResult::Picture(DWORD index) const {
    if (index >= info.pictureCount)
        return {};
    const TagPicture& picture = info.pictures[index];
    return Bytes(picture.data, picture.data + picture.size);
}

std::unique_ptr<TagReadResult> ReadTags(std::u16string_view fileName, const Bytes& bytes) {
    auto result = std::make_unique<TagReadResult>();
    MemoryByteSource source(bytes);
    // A view need not end in a zero, which c_str() guarantees.
    std::u16string name(fileName);
    result->ok = ReadTagInfo(name.c_str(), source, &result->info);
    return result;
}

}  // namespace tunora::testing
