// Byte sources over memory and over a C stream, and the scan window.
#include "byte_source.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tunora {

// Serves bytes from memory, a C stream or a Windows file handle through one interface, and lets a
// window hold a stretch of a source for scans. Each source tracks its own m_position, limits a
// read to Remaining and refuses a seek past its size; Skip and ReadBlock build on that. A stream
// or handle whose size cannot be learned keeps size 0 and yields no bytes.
std::uint64_t ByteSource::Remaining() const {
    std::uint64_t size = Size();
    std::uint64_t position = Tell();
    return position < size ? size - position : 0;
}

bool ByteSource::Skip(std::uint64_t count) {
    // Comparing with Remaining before adding keeps a huge count from wrapping Tell() + count round
    // to a small, valid-looking position.
    if (count > Remaining())
        return false;
    return Seek(Tell() + count);
}

bool ByteSource::ReadBlock(std::uint64_t count, std::vector<BYTE>& bytes) {
    bytes.clear();
    if (count > Remaining())
        return false;
    try {
        bytes.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!ReadExact(bytes.data(), bytes.size())) {
        bytes.clear();
        return false;
    }
    return true;
}

size_t MemoryByteSource::Read(void* buffer, size_t count) {
    size_t available = static_cast<size_t>(Remaining());
    size_t n = std::min(count, available);
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n)
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

bool MemoryByteSource::Seek(std::uint64_t position) {
    if (position > m_bytes.size())
        return false;
    m_position = position;
    return true;
}

StdioByteSource::StdioByteSource(FILE* stream) : m_stream(stream) {
    std::setvbuf(m_stream, nullptr, _IONBF, 0);
    if (std::fseek(m_stream, 0, SEEK_END) == 0) {
        long end = std::ftell(m_stream);
        if (end > 0)
            m_size = static_cast<std::uint64_t>(end);
    }
}

// Blocks start at multiples of 32768, so position 40000 is served from the block at 32768. The
// returned pointer holds only until a later call reloads that slot.
const StdioByteSource::Block* StdioByteSource::BlockAt(std::uint64_t position) {
    for (int i = 0; i < 2; ++i) {
        const Block& block = m_blocks[i];
        if (block.bytes && position >= block.start && position < block.start + block.bytes) {
            m_lastUsed = i;
            return &block;
        }
    }
    // The slot not used last is replaced, so two distant areas read in turn both stay in memory.
    int slot = 1 - m_lastUsed;
    Block& block = m_blocks[slot];
    block.start = position - position % kBlockBytes;
    block.data.resize(kBlockBytes);
    // Marked empty before the seek, so a failure cannot leave old bytes listed under the new
    // start.
    block.bytes = 0;
    if (std::fseek(m_stream, static_cast<long>(block.start), SEEK_SET) != 0)
        return nullptr;
    block.bytes = std::fread(block.data.data(), 1, kBlockBytes, m_stream);
    if (position >= block.start + block.bytes)
        return nullptr;
    m_lastUsed = slot;
    return &block;
}

// Large reads go to the stream directly; small ones through the blocks.
bool StdioByteSource::ReadAt(std::uint64_t position, void* buffer, size_t count, size_t& done) {
    if (count >= kBlockBytes) {
        if (std::fseek(m_stream, static_cast<long>(position), SEEK_SET) != 0)
            return false;
        done = std::fread(buffer, 1, count, m_stream);
        return done == count;
    }
    const Block* block = BlockAt(position);
    if (!block)
        return false;
    // Stops at the block's end: 10 bytes wanted at 65530 give 6 here, and the loop in Read fetches
    // the other 4 from the next block.
    done = std::min<size_t>(count, block->start + block->bytes - position);
    std::memcpy(buffer, block->data.data() + (position - block->start), done);
    return true;
}

size_t StdioByteSource::Read(void* buffer, size_t count) {
    count = static_cast<size_t>(std::min<std::uint64_t>(count, Remaining()));
    size_t total = 0;
    while (total < count) {
        size_t done = 0;
        bool ok = ReadAt(m_position + total, static_cast<BYTE*>(buffer) + total, count - total,
                         done);
        // Added before ok is checked, because a short direct read reports failure but has still
        // delivered bytes.
        total += done;
        if (!ok || done == 0)
            break;
    }
    m_position += total;
    return total;
}

bool StdioByteSource::Seek(std::uint64_t position) {
    if (position > m_size)
        return false;
    m_position = position;
    return true;
}

FileHandleByteSource::FileHandleByteSource(HANDLE file) : m_file(file) {
    DWORD high = 0;
    // 0xFFFFFFFF can be a real low half of a size as well as the error value; only the last error
    // tells them apart, so it is cleared first.
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(m_file, &high);
    if (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR)
        m_size = (std::uint64_t(high) << 32) | low;
    // ReadFile is given no offset and reads at the handle's own pointer, so that pointer must
    // agree with m_position from the start. Moving the handle elsewhere between calls would break
    // this.
    Seek(0);
}

size_t FileHandleByteSource::Read(void* buffer, size_t count) {
    size_t done = 0;
    count = static_cast<size_t>(std::min<std::uint64_t>(count, Remaining()));
    while (done < count) {
        // ReadFile counts in a DWORD, so larger requests are split into pieces of at most 1 GiB.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(m_file, static_cast<BYTE*>(buffer) + done, chunk, &read, nullptr) ||
            read == 0)
            break;
        done += read;
    }
    m_position += done;
    return done;
}

bool FileHandleByteSource::Seek(std::uint64_t position) {
    if (position > m_size)
        return false;
    LONG high = static_cast<LONG>(position >> 32);
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(m_file, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    m_position = position;
    return true;
}

int ByteWindow::At(std::uint64_t offset) {
    // A miss reloads the window starting at offset, so a forward scan reads the source about once
    // per 16 KiB, while stepping back before the start reloads each time.
    if (offset < m_start || offset >= m_start + m_bytes.size()) {
        if (!Load(offset, 1))
            return -1;
    }
    return m_bytes[static_cast<size_t>(offset - m_start)];
}

bool ByteWindow::Copy(std::uint64_t offset, BYTE* out, size_t count) {
    if (offset < m_start || offset + count > m_start + m_bytes.size()) {
        if (!Load(offset, count))
            return false;
    }
    std::memcpy(out, m_bytes.data() + (offset - m_start), count);
    return true;
}

size_t ByteWindow::CopySome(std::uint64_t offset, BYTE* out, size_t count) {
    // The result of Load is ignored because a short load is fine here: with 10 bytes left and 16
    // wanted, the code below copies 10.
    if (offset < m_start || offset + count > m_start + m_bytes.size())
        Load(offset, count);
    if (offset < m_start || offset >= m_start + m_bytes.size())
        return 0;
    size_t n = std::min<std::uint64_t>(count, m_start + m_bytes.size() - offset);
    std::memcpy(out, m_bytes.data() + (offset - m_start), n);
    return n;
}

// Replaces the whole window, even on failure, and keeps m_start and the size in step with what was
// really read. A request above 16 KiB enlarges the window to fit.
bool ByteWindow::Load(std::uint64_t offset, size_t count) {
    m_bytes.resize(std::max(count, kWindowBytes));
    m_start = offset;
    size_t n = m_source.Seek(offset) ? m_source.Read(m_bytes.data(), m_bytes.size()) : 0;
    m_bytes.resize(n);
    return n >= count;
}

}  // namespace tunora
