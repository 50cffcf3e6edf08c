// One client connection of devicehost: a thread of a device process (or of a host tool or a
// test), its bytes in and out, and the typed replies handlers send on it.
#pragma once

#include "host/protocol.h"

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nemar::host {

struct Session {
    std::uint64_t id = 0;   // never reused while devicehost runs (fds are)
    int fd = -1;
    std::uint32_t pid = 0;  // the peer's process, from the socket's credentials
    bool greeted = false;   // Hello accepted
    bool closing = false;   // close once the output is flushed
    std::vector<std::byte> input;
    std::vector<std::byte> output;
};

// Queues a reply: the record (zeroed when error != 0) and its trailing data.
void SendReply(Session& session, DWORD error, const void* record, std::size_t recordBytes,
               std::span<const std::byte> trailing);

template <Request R>
void Reply(Session& session, const typename RequestInfo<R>::ReplyRecord& record,
           std::span<const std::byte> trailing = {}) {
    SendReply(session, 0, &record, sizeof record, trailing);
}

template <Request R>
void Fail(Session& session, DWORD error) {
    typename RequestInfo<R>::ReplyRecord record{};
    SendReply(session, error, &record, sizeof record, {});
}

}  // namespace nemar::host
