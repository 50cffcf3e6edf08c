// The audio renderer's queue: PCM waiting to be played, with the media time of each piece, so
// that what the output has taken out gives the media time being heard. Writers (the streaming
// thread) wait while it is full; the output (SDL's callback or a pacing thread) takes from it
// without waiting.
#pragma once

#include <windef.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace nemar::dshow {

class PcmQueue {
public:
    explicit PcmQueue(std::size_t capacityBytes);

    // Appends bytes played between two media times; waits for room. False when the queue
    // stopped accepting meanwhile (a flush or a stop): the bytes are dropped.
    bool Write(const BYTE* data, std::size_t bytes, LONGLONG mediaStartHns, LONGLONG mediaStopHns);
    // Takes up to maxBytes; never waits.
    std::size_t Read(BYTE* out, std::size_t maxBytes);
    // Waits until bytes or the end of stream are there, at most timeout.
    void WaitReadable(std::chrono::milliseconds timeout);

    // Accepting: Write waits for room. Not accepting: Write returns false at once.
    void SetAccepting(bool accepting);
    // Drops everything queued; the position stays at what was last heard.
    void Flush();
    // Forgets the position as well (a new segment starts).
    void Reset();
    void SetEndOfStream();
    bool EndOfStream();
    // End of stream has come and every byte before it was taken.
    bool PlayedOut();
    std::size_t Buffered();
    // The media time of the next byte to be taken; none before anything was queued.
    std::optional<LONGLONG> Position();

private:
    struct Piece {
        std::uint64_t begin, end;  // byte offsets in the whole stream written so far
        LONGLONG mediaStart, mediaStop;
    };
    std::optional<LONGLONG> PositionLocked() const;

    std::mutex m_mutex;
    std::condition_variable m_room;
    std::condition_variable m_data;
    std::vector<BYTE> m_ring;
    std::size_t m_head = 0;  // where the next byte is read
    std::size_t m_size = 0;
    std::uint64_t m_written = 0;
    std::uint64_t m_read = 0;
    std::deque<Piece> m_pieces;
    std::optional<LONGLONG> m_lastHeard;
    bool m_accepting = true;
    bool m_endOfStream = false;
};

}  // namespace nemar::dshow
