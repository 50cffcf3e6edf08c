// Loading the ASF Header Object and listing its children.
#include "asf_header.h"

#include "byte_cursor.h"
#include "byte_source.h"

#include <algorithm>
#include <cstring>

namespace tunora {

// Reads the fixed 30 bytes first to check the identifier and take the sizes, then loads the object
// again from byte 0 into m_bytes. Because m_bytes starts at file byte 0, an index in it is also a
// file offset, which FileOffsetOf relies on. The children are spans into that buffer, and Find
// later searches them in file order.
bool AsfHeader::Load(ByteSource& source) {
    BYTE fixed[kAsfHeaderObjectBytes];
    if (!source.Seek(0) || !source.ReadExact(fixed, sizeof fixed))
        return false;
    ByteCursor cursor(fixed);
    auto id = cursor.Take(16);
    if (!std::equal(id.begin(), id.end(), kAsfHeaderObject.begin()))
        return false;
    m_size = cursor.U64LE();
    m_childCount = cursor.U32LE();
    m_reserved1 = cursor.U8();
    m_reserved2 = cursor.U8();

    // The children, as far as the file holds them; the object's own size may be damaged.
    std::uint64_t wanted = m_size > kAsfHeaderObjectBytes ? m_size : kAsfHeaderObjectBytes;
    std::uint64_t bytes = std::min<std::uint64_t>(wanted, source.Size());
    if (!source.Seek(0) || !source.ReadBlock(bytes, m_bytes))
        return false;

    m_children.clear();
    ByteCursor walk(m_bytes);
    walk.SeekTo(kAsfHeaderObjectBytes);
    for (DWORD i = 0; i < m_childCount && walk.Remaining() >= kAsfObjectHeaderBytes; ++i) {
        size_t start = walk.Position();
        AsfObject object{};
        auto childId = walk.Take(16);
        std::copy(childId.begin(), childId.end(), object.id.begin());
        std::uint64_t size = walk.U64LE();
        // The lower bound keeps the subtraction of 24 below from wrapping. With wanted 100 and a
        // child at byte 30, sizes 24 to 70 pass and 71 ends the walk.
        if (size < kAsfObjectHeaderBytes || size > wanted - start)
            break;
        size_t dataBytes = static_cast<size_t>(
            std::min<std::uint64_t>(size - kAsfObjectHeaderBytes, walk.Remaining()));
        object.data = walk.Take(dataBytes);
        object.complete = dataBytes == size - kAsfObjectHeaderBytes;
        m_children.push_back(object);
        // A cut child has taken all the remaining bytes, so no header can follow it.
        if (!object.complete)
            break;
    }
    return true;
}

const AsfObject* AsfHeader::Find(const AsfGuid& id) const {
    for (const AsfObject& object : m_children)
        if (object.id == id)
            return &object;
    return nullptr;
}

}  // namespace tunora
