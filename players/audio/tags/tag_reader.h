// The base of the per-format tag readers: the record being filled, the pictures collected in
// file order until they are handed to the record, and the ID3v2 facts the readers that also
// read ID3 tags share.
#pragma once

#include "tag_info.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tunora {

class ByteSource;

class TagReader {
public:
    explicit TagReader(TagInfo* info) : m_info(info) {}
    // Virtual, so a reader deleted through the base frees the pictures it still holds.
    virtual ~TagReader();
    TagReader(const TagReader&) = delete;
    TagReader& operator=(const TagReader&) = delete;

    // Reads the source's tags and stream figures into the record. A reader that meets damaged
    // data stops there and leaves what it has filled; its result says whether the file was
    // read as its format (each reader's header says what that means).
    virtual bool Read(ByteSource& source) = 0;

    TagInfo& Info() { return *m_info; }

    // Appends a copy of bytes as a picture; an empty picture or a failed allocation is
    // dropped (false).
    bool AddPicture(DWORD type, std::span<const BYTE> bytes);
    // Reads size bytes of the source as a picture; dropped (false) when the source holds
    // fewer, so the allocation never exceeds the file.
    bool ReadPicture(ByteSource& source, DWORD type, std::uint64_t size);
    size_t PictureCount() const { return m_pictures.size(); }
    // Moves the pictures into a new array of the record; the record then owns their data.
    void HandPicturesTo(TagInfo& info);

    // Bytes of the ID3v2 tag at the start of the file including header and footer; 0 when none.
    std::uint64_t Id3v2TagSize() const { return m_id3v2TagSize; }
    void SetId3v2TagSize(std::uint64_t size) { m_id3v2TagSize = size; }

private:
    struct Picture {
        DWORD type;
        DWORD size;
        std::unique_ptr<BYTE[]> data;
    };
    bool Append(DWORD type, std::unique_ptr<BYTE[]> data, DWORD size);

    TagInfo* m_info;
    std::vector<Picture> m_pictures;
    std::uint64_t m_id3v2TagSize = 0;
};

}  // namespace tunora
