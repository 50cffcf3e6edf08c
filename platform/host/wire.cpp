// Whole reads and writes of devicehost messages (see wire.h).
#include "host/wire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace nemar::host::wire {

// Frames messages for a socket and moves them whole. Encode joins header, record and trailing
// bytes in one buffer, so a single WriteAll can send the message; the header's size field leaves
// out the header itself. WriteAll and ReadAll loop over short transfers and report only success or
// failure.
std::vector<std::byte> Encode(std::uint32_t code, const void* record, std::size_t recordBytes,
                              std::span<const std::byte> trailing) {
    MessageHeader header{static_cast<std::uint32_t>(recordBytes + trailing.size()), code};
    std::vector<std::byte> message(sizeof header + recordBytes + trailing.size());
    std::memcpy(message.data(), &header, sizeof header);
    if (recordBytes)
        std::memcpy(message.data() + sizeof header, record, recordBytes);
    if (!trailing.empty())
        std::memcpy(message.data() + sizeof header + recordBytes, trailing.data(),
                    trailing.size());
    return message;
}

bool WriteAll(int fd, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // could end the process.
        ssize_t n = ::send(fd, p, bytes, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t bytes) {
    auto* p = static_cast<char*>(data);
    while (bytes > 0) {
        ssize_t n = ::read(fd, p, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed early. Bytes read before that stay in data, so a false result
        // leaves it partly filled.
        if (n <= 0)
            return false;
        p += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace nemar::host::wire
