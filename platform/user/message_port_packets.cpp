// Message port packets: building, writing and parsing them.
#include "message_port_packets.h"

#include "message_queue.h"

#include <winerror.h>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace nemar::user {

using host::PortMessage;

namespace {

// A writer gives up on a port that stays full this long: its owner takes no messages.
constexpr int kFullPortPatienceMs = 5000;

}  // namespace

std::vector<std::byte>& PacketBuffer() {
    thread_local std::vector<std::byte> buffer(host::kMaxPortPacketBytes);
    return buffer;
}

// The caller sets header.dataBytes to the same count beforehand, since ParsePacket rejects a
// packet whose two sizes differ. With zero bytes, data may be null.
std::vector<std::byte> Packet(const PortMessage& header, const void* data, std::size_t bytes) {
    std::vector<std::byte> packet(sizeof header + bytes);
    std::memcpy(packet.data(), &header, sizeof header);
    if (bytes)
        std::memcpy(packet.data() + sizeof header, data, bytes);
    return packet;
}

DWORD WritePacket(int fd, const std::vector<std::byte>& packet, MessageQueue* queue) {
    int waitedMs = 0;
    while (true) {
        // MSG_NOSIGNAL makes a closed peer an error return here instead of a SIGPIPE that could
        // end the process.
        ssize_t sent = ::send(fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(packet.size()))
            return 0;
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return ERROR_INVALID_WINDOW_HANDLE;  // the other side has gone
        // Tested only after a failed send, so a port that drained during the last wait still gets
        // its packet.
        if (waitedMs >= kFullPortPatienceMs)
            return ERROR_NOT_ENOUGH_QUOTA;
        pollfd fds[2] = {{fd, POLLOUT, 0}, {queue ? queue->PollFd() : -1, POLLIN, 0}};
        const std::uint64_t start = MonotonicMs();
        ::poll(fds, queue ? 2 : 1, kFullPortPatienceMs - waitedMs);
        if (queue && (fds[1].revents & POLLIN))
            queue->Wait(0);
        // Counts the time spent reading the queue as well. Woken after 1200 ms by its own queue,
        // the writer has 3800 ms left for the next poll.
        waitedMs += static_cast<int>(MonotonicMs() - start);
    }
}

bool ParsePacket(const std::byte* bytes, std::size_t size, PortMessage* header,
                 const std::byte** data) {
    // Must come before the subtraction below, which is unsigned and would wrap for a shorter
    // packet.
    if (size < sizeof(PortMessage))
        return false;
    std::memcpy(header, bytes, sizeof *header);
    if (header->dataBytes != size - sizeof(PortMessage))
        return false;
    *data = bytes + sizeof(PortMessage);
    // The data view points into the caller's bytes and lasts only until that buffer is reused.
    return true;
}

}  // namespace nemar::user
