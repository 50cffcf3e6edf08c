// Picture collection of the tag reader base.
#include "tag_reader.h"

#include "byte_source.h"

#include <algorithm>
#include <new>

namespace tunora {

// Gathers pictures while a format's reader runs, then moves them into the record in one step.
// Bytes from memory and bytes from the source each go into a buffer of their own before Append
// takes it, so a picture is kept whole or dropped.
TagReader::~TagReader() = default;

bool TagReader::Append(DWORD type, std::unique_ptr<BYTE[]> data, DWORD size) {
    try {
        m_pictures.push_back({type, size, std::move(data)});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TagReader::AddPicture(DWORD type, std::span<const BYTE> bytes) {
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu)
        return false;
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[bytes.size()]);
    if (!data)
        return false;
    std::copy(bytes.begin(), bytes.end(), data.get());
    return Append(type, std::move(data), static_cast<DWORD>(bytes.size()));
}

bool TagReader::ReadPicture(ByteSource& source, DWORD type, std::uint64_t size) {
    if (size == 0 || size > source.Remaining() || size > 0xFFFFFFFFu)
        return false;
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[size]);
    if (!data || !source.ReadExact(data.get(), size))
        return false;
    return Append(type, std::move(data), static_cast<DWORD>(size));
}

void TagReader::HandPicturesTo(TagInfo& info) {
    // Overwrites the record's pointer without freeing, so pictures it still owns must be released
    // first, as ReadTagInfo does.
    info.pictureCount = 0;
    info.pictures = nullptr;
    if (m_pictures.empty())
        return;
    auto* array = new (std::nothrow) TagPicture[m_pictures.size()];
    if (!array)
        return;  // the pictures stay with the reader, which frees them
    // TagPicture puts size before type, the reverse of Picture. Ownership moves only here, after
    // the array exists, so a failed allocation loses nothing.
    for (size_t i = 0; i < m_pictures.size(); ++i)
        array[i] = {m_pictures[i].size, m_pictures[i].type, m_pictures[i].data.release()};
    info.pictures = array;
    info.pictureCount = static_cast<DWORD>(m_pictures.size());
    m_pictures.clear();
}

}  // namespace tunora
