// An ID3v2 tag (versions 2.2, 2.3 and 2.4) loaded from the start of a file, and the walk over
// its frames. The tag reader takes texts and pictures from it; the lyrics reader takes the
// "USLT" frame. Frame data reaches the caller as the format defines it: unsynchronisation
// undone, group and data-length bytes removed.
//
// Tag header (10 bytes): "ID3", major version, revision, flags (0x80 unsynchronisation,
// 0x40 extended header, 0x10 footer in 2.4), size of what follows in four 7-bit bytes.
// Frame header: 2.2: id (3), size (3, big-endian); 2.3: id (4), size (4, big-endian), flags (2);
// 2.4: as 2.3 with the size in four 7-bit bytes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tunora {

class ByteSource;

struct Id3v2Header {
    BYTE major;
    BYTE revision;
    BYTE flags;
    DWORD bodySize;  // bytes after the header (the 7-bit size field)

    // The whole tag: header, body and the 2.4 footer.
    std::uint64_t TotalSize() const;
};

// Parses a tag header: "ID3", major 2 to 4, revision not 0xFF. Null otherwise.
std::optional<Id3v2Header> ParseId3v2Header(std::span<const BYTE> bytes);

struct Id3v2Frame {
    char id[5];    // three or four characters and a zero
    std::span<const BYTE> data;
    bool unreadable;  // compressed or encrypted: data is empty
};

class Id3v2Tag {
public:
    // Loads the tag at byte 0 of source; false when there is none. The body is read only as
    // far as the file holds it. Moves the source's position.
    bool Load(ByteSource& source);

    const Id3v2Header& Header() const { return m_header; }

    // Calls visit for each frame in order. The walk ends at padding or any id that does not
    // begin with 'A'..'Z' or '0'..'9', at a frame of size 0 or larger than the tag, at a frame
    // that does not fit in what was loaded, or when the frames' data sizes sum to the tag size.
    // A frame's data is valid during its call only.
    void ForEachFrame(const std::function<void(const Id3v2Frame&)>& visit);

private:
    Id3v2Header m_header{};
    std::vector<BYTE> m_body;
    size_t m_framesStart = 0;
    std::vector<BYTE> m_frameScratch;
};

// Drops each 0x00 that follows 0xFF (the reverse of ID3 unsynchronisation).
std::vector<BYTE> Resynchronise(std::span<const BYTE> bytes);

}  // namespace tunora
