// Loading an ID3v2 tag and walking its frames.
//
// Unsynchronisation differs by version: in 2.2 and 2.3 the flag in the tag header covers the
// whole body, frame headers included, and frame sizes count the resynchronised bytes, so the
// body is resynchronised once before the walk. In 2.4 each frame's data is unsynchronised on
// its own (frame flag, or every frame when the tag flag is set) and its size counts the bytes
// as stored. Frame flags differ too: 2.3 marks compression 0x80, encryption 0x40 and grouping
// 0x20 in its second flag byte, 2.4 marks grouping 0x40, compression 0x08, encryption 0x04,
// unsynchronisation 0x02 and a data-length field 0x01.
#include "id3v2_tag.h"

#include "byte_cursor.h"
#include "byte_source.h"

#include <cstring>

namespace tunora {
namespace {

constexpr size_t kHeaderBytes = 10;

bool IsFrameIdStart(BYTE c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Second flag byte of a frame header, by version.
struct FrameFormatFlags {
    BYTE unreadable;  // compressed or encrypted
    BYTE grouping;    // one group byte precedes the data
    BYTE unsynchronised;
    BYTE dataLength;  // a four-byte length precedes the data
};
constexpr FrameFormatFlags kV23Flags = {0x80 | 0x40, 0x20, 0, 0};
constexpr FrameFormatFlags kV24Flags = {0x08 | 0x04, 0x40, 0x02, 0x01};

}  // namespace

std::uint64_t Id3v2Header::TotalSize() const {
    std::uint64_t total = std::uint64_t(bodySize) + kHeaderBytes;
    if (major == 4 && (flags & 0x10))
        total += kHeaderBytes;
    return total;
}

std::optional<Id3v2Header> ParseId3v2Header(std::span<const BYTE> bytes) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), "ID3", 3) != 0)
        return std::nullopt;
    ByteCursor cursor(bytes.subspan(3));
    Id3v2Header header{};
    header.major = cursor.U8();
    header.revision = cursor.U8();
    header.flags = cursor.U8();
    header.bodySize = cursor.SyncSafe32();
    if (header.major < 2 || header.major > 4 || header.revision == 0xFF)
        return std::nullopt;
    return header;
}

std::vector<BYTE> Resynchronise(std::span<const BYTE> bytes) {
    std::vector<BYTE> out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00)
            ++i;
    }
    return out;
}

bool Id3v2Tag::Load(ByteSource& source) {
    BYTE raw[kHeaderBytes];
    if (!source.Seek(0) || !source.ReadExact(raw, sizeof raw))
        return false;
    auto header = ParseId3v2Header(raw);
    if (!header)
        return false;
    m_header = *header;
    std::uint64_t bodyBytes = std::min<std::uint64_t>(m_header.bodySize, source.Remaining());
    if (!source.ReadBlock(bodyBytes, m_body))
        return false;
    if (m_header.major <= 3 && (m_header.flags & 0x80))
        m_body = Resynchronise(m_body);

    m_framesStart = 0;
    if (m_header.major >= 3 && (m_header.flags & 0x40)) {
        ByteCursor cursor(m_body);
        // 2.3 counts the size field apart; 2.4 counts it in and writes it in 7-bit bytes.
        std::uint64_t extended = m_header.major == 4 ? cursor.SyncSafe32()
                                                     : std::uint64_t(cursor.U32BE()) + 4;
        m_framesStart = cursor.Ok() && extended <= m_body.size() ? size_t(extended)
                                                                 : m_body.size();
    }
    return true;
}

void Id3v2Tag::ForEachFrame(const std::function<void(const Id3v2Frame&)>& visit) {
    const BYTE major = m_header.major;
    // Version 2.2 used flag 0x40 for a compressed tag, with no scheme ever defined.
    if (major == 2 && (m_header.flags & 0x40))
        return;
    const size_t idBytes = major == 2 ? 3 : 4;
    const size_t headerBytes = major == 2 ? 6 : 10;
    const FrameFormatFlags& formatFlags = major == 4 ? kV24Flags : kV23Flags;
    const std::uint64_t tagSize = m_header.TotalSize();
    std::uint64_t dataSum = 0;

    for (size_t pos = m_framesStart; m_body.size() - pos >= headerBytes;) {
        ByteCursor cursor(std::span<const BYTE>(m_body).subspan(pos));
        auto id = cursor.Take(idBytes);
        if (!IsFrameIdStart(id[0]))
            break;
        DWORD size = major == 2 ? cursor.U24BE() : major == 4 ? cursor.SyncSafe32() : cursor.U32BE();
        BYTE format = 0;
        if (major > 2) {
            cursor.U8();  // status flags: nothing the readers use
            format = cursor.U8();
        }
        if (size == 0 || size > tagSize || size > cursor.Remaining())
            break;

        Id3v2Frame frame{};
        std::memcpy(frame.id, id.data(), idBytes);
        std::span<const BYTE> data = cursor.Take(size);
        if (format & formatFlags.unreadable) {
            frame.unreadable = true;
        } else {
            if ((format & formatFlags.unsynchronised) || (major == 4 && (m_header.flags & 0x80))) {
                m_frameScratch = Resynchronise(data);
                data = m_frameScratch;
            }
            ByteCursor extras(data);
            if (format & formatFlags.grouping)
                extras.Skip(1);
            if (format & formatFlags.dataLength)
                extras.Skip(4);
            frame.data = extras.Ok() ? extras.Rest() : std::span<const BYTE>();
        }
        visit(frame);

        pos += headerBytes + size;
        dataSum += size;
        if (dataSum >= tagSize)
            break;
    }
}

}  // namespace tunora
