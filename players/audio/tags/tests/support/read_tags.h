// Runs the tag-reading sequence of the player over bytes in memory, as if they were the file
// name's contents, and keeps the result with its pictures until the test ends.
#pragma once

#include "support/byte_builder.h"

#include "tags/tag_info.h"

#include <memory>
#include <string>

namespace tunora::testing {

struct TagReadResult {
    bool ok = false;
    TagInfo info{};

    TagReadResult() = default;
    TagReadResult(const TagReadResult&) = delete;
    TagReadResult& operator=(const TagReadResult&) = delete;
    ~TagReadResult() { FreeTagPictures(&info); }

    std::u16string Title() const { return info.title; }
    std::u16string Artist() const { return info.artist; }
    std::u16string Album() const { return info.album; }
    std::u16string Genre() const { return info.genre; }
    Bytes Picture(DWORD index) const;
};

std::unique_ptr<TagReadResult> ReadTags(std::u16string_view fileName, const Bytes& bytes);

}  // namespace tunora::testing
