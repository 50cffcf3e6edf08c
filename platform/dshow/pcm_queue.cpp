// PcmQueue: a ring of bytes and the list of pieces still (partly) in it.
#include "pcm_queue.h"

#include <algorithm>
#include <cstring>

namespace nemar::dshow {

// Carries PCM from a writer that blocks to a reader that does not, through a ring guarded by one
// mutex. Each Write also records a piece that ties its range of stream offsets to media times, and
// Read advances m_read through those ranges, which is how Position finds the media time. m_written
// and m_read count on across wraps and flushes, and their difference is m_size.
PcmQueue::PcmQueue(std::size_t capacityBytes) : m_ring(capacityBytes) {}

bool PcmQueue::Write(const BYTE* data, std::size_t bytes, LONGLONG mediaStartHns,
                     LONGLONG mediaStopHns) {
    std::unique_lock lock(m_mutex);
    if (!m_accepting)
        return false;
    if (bytes == 0)
        return true;
    // Recorded before the bytes are copied, because a reader may take the first chunk while this
    // call still waits for room and needs the piece to compute its position.
    m_pieces.push_back({m_written, m_written + bytes, mediaStartHns, mediaStopHns});
    while (bytes > 0) {
        m_room.wait(lock, [&] { return !m_accepting || m_size < m_ring.size(); });
        if (!m_accepting)
            return false;
        std::size_t tail = (m_head + m_size) % m_ring.size();
        // A chunk ends at the ring's physical end: with a ring of 8, head 6 and size 1, tail is 7,
        // so 1 byte goes there and the next chunk starts at 0.
        std::size_t chunk = std::min({bytes, m_ring.size() - m_size, m_ring.size() - tail});
        std::memcpy(m_ring.data() + tail, data, chunk);
        m_size += chunk;
        m_written += chunk;
        data += chunk;
        bytes -= chunk;
        m_data.notify_all();
    }
    return true;
}

std::size_t PcmQueue::Read(BYTE* out, std::size_t maxBytes) {
    std::lock_guard lock(m_mutex);
    std::size_t total = 0;
    while (total < maxBytes && m_size > 0) {
        std::size_t chunk = std::min({maxBytes - total, m_size, m_ring.size() - m_head});
        std::memcpy(out + total, m_ring.data() + m_head, chunk);
        m_head = (m_head + chunk) % m_ring.size();
        m_size -= chunk;
        m_read += chunk;
        total += chunk;
    }
    // Keep the piece being heard; drop the ones wholly taken.
    while (m_pieces.size() > 1 && m_pieces.front().end <= m_read)
        m_pieces.pop_front();
    if (total > 0) {
        // Remembered so that the position survives a Flush, which clears the pieces.
        m_lastHeard = PositionLocked();
        m_room.notify_all();
    }
    return total;
}

void PcmQueue::WaitReadable(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_data.wait_for(lock, timeout, [&] { return m_size > 0 || m_endOfStream; });
}

void PcmQueue::SetAccepting(bool accepting) {
    std::lock_guard lock(m_mutex);
    m_accepting = accepting;
    m_room.notify_all();
}

void PcmQueue::Flush() {
    std::lock_guard lock(m_mutex);
    m_head = 0;
    m_size = 0;
    // Skips the dropped bytes instead of zeroing the counters: with 1000 written and 600 read,
    // m_read becomes 1000, where the next piece begins.
    m_read = m_written;
    m_pieces.clear();
    m_endOfStream = false;
    m_room.notify_all();
}

void PcmQueue::Reset() {
    // Flush locks the mutex itself, and the mutex is not recursive, so it has to run before the
    // lock below.
    Flush();
    std::lock_guard lock(m_mutex);
    m_lastHeard.reset();
}

void PcmQueue::SetEndOfStream() {
    std::lock_guard lock(m_mutex);
    m_endOfStream = true;
    m_data.notify_all();
}

bool PcmQueue::EndOfStream() {
    std::lock_guard lock(m_mutex);
    return m_endOfStream;
}

bool PcmQueue::PlayedOut() {
    std::lock_guard lock(m_mutex);
    return m_endOfStream && m_size == 0;
}

std::size_t PcmQueue::Buffered() {
    std::lock_guard lock(m_mutex);
    return m_size;
}

std::optional<LONGLONG> PcmQueue::Position() {
    std::lock_guard lock(m_mutex);
    std::optional<LONGLONG> position = PositionLocked();
    return position ? position : m_lastHeard;
}

// Within a piece, media time runs evenly over its bytes: a piece stretched to twice its media
// length by the tempo filter advances the position at half speed.
std::optional<LONGLONG> PcmQueue::PositionLocked() const {
    for (const Piece& piece : m_pieces) {
        if (m_read < piece.end) {
            // For a piece of 4000 bytes covering media time 0 to 100000, 1000 bytes read give a
            // fraction of 0.25 and position 25000.
            std::uint64_t into = m_read > piece.begin ? m_read - piece.begin : 0;
            double fraction = double(into) / double(piece.end - piece.begin);
            return piece.mediaStart +
                   LONGLONG(fraction * double(piece.mediaStop - piece.mediaStart));
        }
    }
    if (!m_pieces.empty())
        return m_pieces.back().mediaStop;
    return m_lastHeard;
}

}  // namespace nemar::dshow
