// Reading Ogg packets across pages.
#include "ogg_packet_stream.h"

#include "byte_cursor.h"
#include "byte_source.h"

#include <algorithm>
#include <cstring>

namespace tunora {
namespace {

constexpr size_t kPageHeaderBytes = 27;
constexpr BYTE kContinuedPacket = 0x01;

}  // namespace

bool OggPacketStream::ReadPageAt(std::uint64_t offset, Page& page) {
    BYTE header[kPageHeaderBytes];
    if (!m_file.Seek(offset) || !m_file.ReadExact(header, sizeof header) ||
        std::memcmp(header, "OggS", 4) != 0 || header[4] != 0)
        return false;
    ByteCursor cursor(header);
    cursor.Skip(5);
    page.headerType = cursor.U8();
    cursor.Skip(8);
    page.serial = cursor.U32LE();
    cursor.Skip(8);  // sequence, CRC
    page.segmentCount = cursor.U8();
    if (!m_file.ReadExact(page.lacing, page.segmentCount))
        return false;
    std::uint64_t dataBytes = 0;
    for (int i = 0; i < page.segmentCount; ++i)
        dataBytes += page.lacing[i];
    page.nextPageOffset = offset + kPageHeaderBytes + page.segmentCount + dataBytes;
    return true;
}

bool OggPacketStream::Begin() {
    // The first packet starts at the first segment; a first page that continues a packet
    // belongs to no stream we can read.
    if (!ReadPageAt(0, m_page) || (m_page.headerType & kContinuedPacket))
        return false;
    m_serial = m_page.serial;
    m_packetEnded = false;
    if (m_page.segmentCount == 0)
        return NextPage(false);
    m_segment = 0;
    m_segmentOffset = kPageHeaderBytes + m_page.segmentCount;
    m_segmentLeft = m_page.lacing[0];
    return true;
}

// Pages of other streams in between are passed over; a page that is not where the previous one
// ended, or that does not continue a packet when it must, ends the stream.
bool OggPacketStream::NextPage(bool continuation) {
    Page page;
    std::uint64_t offset = m_page.nextPageOffset;
    for (;;) {
        if (!ReadPageAt(offset, page))
            return false;
        if (page.serial == m_serial && page.segmentCount > 0)
            break;
        offset = page.nextPageOffset;
    }
    if (bool(page.headerType & kContinuedPacket) != continuation)
        return false;
    m_page = page;
    m_segment = 0;
    m_segmentOffset = offset + kPageHeaderBytes + page.segmentCount;
    m_segmentLeft = page.lacing[0];
    return true;
}

bool OggPacketStream::NextSegmentOfPacket() {
    if (m_page.lacing[m_segment] < 255) {
        m_packetEnded = true;
        return false;
    }
    std::uint64_t next = m_segmentOffset;  // the current segment is used up
    if (m_segment + 1 < m_page.segmentCount) {
        ++m_segment;
        m_segmentOffset = next;
        m_segmentLeft = m_page.lacing[m_segment];
        return true;
    }
    if (!NextPage(true)) {
        m_packetEnded = true;
        return false;
    }
    return true;
}

size_t OggPacketStream::Take(BYTE* out, std::uint64_t count) {
    std::uint64_t done = 0;
    while (done < count && !m_packetEnded) {
        if (m_segmentLeft == 0) {
            if (!NextSegmentOfPacket())
                break;
            continue;
        }
        DWORD n = static_cast<DWORD>(std::min<std::uint64_t>(m_segmentLeft, count - done));
        if (out) {
            if (!m_file.Seek(m_segmentOffset) || !m_file.ReadExact(out + done, n)) {
                m_packetEnded = true;
                break;
            }
        } else if (m_segmentOffset + n > m_file.Size()) {
            m_packetEnded = true;
            break;
        }
        m_segmentOffset += n;
        m_segmentLeft -= n;
        done += n;
    }
    return static_cast<size_t>(done);
}

size_t OggPacketStream::Read(void* buffer, size_t count) {
    return Take(static_cast<BYTE*>(buffer), count);
}

bool OggPacketStream::Skip(std::uint64_t count) {
    return Take(nullptr, count) == count;
}

bool OggPacketStream::NextPacket() {
    // Pass over what is left of the current packet.
    while (!m_packetEnded) {
        m_segmentOffset += m_segmentLeft;
        m_segmentLeft = 0;
        NextSegmentOfPacket();
    }
    m_packetEnded = false;
    // The segment that ended the packet is used up; the next packet starts behind it.
    if (m_segment + 1 < m_page.segmentCount) {
        ++m_segment;
        m_segmentLeft = m_page.lacing[m_segment];
        return true;
    }
    return NextPage(false);
}

}  // namespace tunora
