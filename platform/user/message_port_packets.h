// The packets of the message ports (see message_port.h): one PortMessage header and its data,
// written to a port's socket with patience for a full port, read back and checked.
#pragma once

#include "host/protocol.h"

#include <windef.h>

#include <cstddef>
#include <vector>

namespace nemar::user {

class MessageQueue;

// Room for a burst of posts to a busy program before the writer has to wait.
inline constexpr int kPortBufferBytes = 1 << 20;

// One receive buffer per thread. A handler that leads to a nested wait (a pointer event that
// activates a window sends WM_ACTIVATE) may reuse it, so handlers copy what they need out of a
// packet before doing anything that could wait.
std::vector<std::byte>& PacketBuffer();

// The header followed by bytes of data.
std::vector<std::byte> Packet(const host::PortMessage& header, const void* data, std::size_t bytes);

// Writes one packet; while the socket is full, keeps reading the calling thread's own sources
// (so two programs writing to each other never wait on each other), up to a patience of a few
// seconds. 0, ERROR_INVALID_WINDOW_HANDLE when the other side has gone, or
// ERROR_NOT_ENOUGH_QUOTA when the port stays full. queue: null to poll the socket only.
DWORD WritePacket(int fd, const std::vector<std::byte>& packet, MessageQueue* queue);

// A received packet: the header and a view of its data; false when malformed.
bool ParsePacket(const std::byte* bytes, std::size_t size, host::PortMessage* header,
                 const std::byte** data);

}  // namespace nemar::user
