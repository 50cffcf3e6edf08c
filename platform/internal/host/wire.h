// Moving devicehost's messages over a socket: whole writes and reads that survive signals and
// short transfers, and the encoding of one message (header, record, trailing data). Used by
// the client library and by devicehost; the message layout itself is in protocol.h.
#pragma once

#include "host/protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace nemar::host::wire {

// One message: header, then the record's bytes, then the trailing bytes.
std::vector<std::byte> Encode(std::uint32_t code, const void* record, std::size_t recordBytes,
                              std::span<const std::byte> trailing);

// Blocking transfers of exactly `bytes` bytes; false on end of stream or an error (the
// connection is then unusable). Writes never raise SIGPIPE.
bool WriteAll(int fd, const void* data, std::size_t bytes);
bool ReadAll(int fd, void* data, std::size_t bytes);

// Trailing data read as exactly `count` items (a UTF-16 name, a list of ids): nullopt when its
// size says otherwise.
template <class Container>
std::optional<Container> TrailingItems(std::span<const std::byte> trailing, std::size_t count) {
    using Item = typename Container::value_type;
    if (trailing.size() / sizeof(Item) != count || trailing.size() % sizeof(Item) != 0)
        return std::nullopt;
    Container items(count, Item{});
    if (count)
        std::memcpy(items.data(), trailing.data(), trailing.size());
    return items;
}

// Views of trailing data.
template <class T>
std::span<const std::byte> Bytes(std::span<const T> items) {
    return std::as_bytes(items);
}

}  // namespace nemar::host::wire
