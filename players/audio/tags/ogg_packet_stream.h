// The packets of the first logical stream of an Ogg file, read page by page by the real page
// structure, so a packet that spans pages reads whole and page headers never mix into it.
//
// Page header (27 bytes): "OggS", version, header type (0x01: the page continues the packet of
// the previous page), granule position (8), stream serial number (4), page sequence (4),
// CRC (4), segment count (1); then the segment table, one lacing value per segment, and the
// segments. A packet is a run of segments that ends with one of fewer than 255 bytes.
#pragma once

#include "byte_stream.h"

#include <windows.h>

#include <cstdint>

namespace tunora {

class ByteSource;

class OggPacketStream final : public ByteStream {
public:
    explicit OggPacketStream(ByteSource& file) : m_file(file) {}

    // Opens the first packet of the stream whose first page starts at byte 0; false when the
    // file does not start with a page.
    bool Begin();
    // Moves to the start of the next packet of the same stream; false when there is none.
    bool NextPacket();

    // The current packet's bytes; Read returns fewer at the packet's end.
    size_t Read(void* buffer, size_t count) override;
    bool Skip(std::uint64_t count) override;

private:
    struct Page {
        std::uint64_t nextPageOffset = 0;
        BYTE headerType = 0;
        DWORD serial = 0;
        BYTE segmentCount = 0;
        BYTE lacing[255] = {};
    };
    bool ReadPageAt(std::uint64_t offset, Page& page);
    // Loads the next page of the stream; continuation says whether it must continue a packet.
    bool NextPage(bool continuation);
    // Moves to the next segment of the packet; false at the packet's end.
    bool NextSegmentOfPacket();
    // Moves count bytes within the packet, copying them when out is given.
    size_t Take(BYTE* out, std::uint64_t count);

    ByteSource& m_file;
    Page m_page;
    DWORD m_serial = 0;
    int m_segment = 0;                  // index in the page's segment table
    std::uint64_t m_segmentOffset = 0;  // file offset of the segment's next unread byte
    DWORD m_segmentLeft = 0;            // unread bytes of the segment
    bool m_packetEnded = false;
};

}  // namespace tunora
