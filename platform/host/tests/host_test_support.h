// Helpers for devicehost's tests: a second process started directly (not through CreateProcess)
// that talks to the device on its own, and a raw connection that speaks the protocol byte by
// byte.
#pragma once

#include "host/protocol.h"
#include "host/wire.h"

#include <nemar/testing.h>
#include <nemar/testing/child_process.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace nemar::host::testing {

using nemar::UniqueHandle;

// host_peer running with the test's device environment; its stdin stays open until
// CloseInput, and it ends soon after.
class Peer {
public:
    Peer(const char* command, const char* name) : m_child({NEMAR_HOST_PEER, command, name}) {}

    // The peer's report line, without the newline ("" when it ended without one).
    std::string ReadLine() { return m_child.ReadLine(); }
    void CloseInput() { m_child.CloseInput(); }
    void Kill() { m_child.Kill(); }

private:
    nemar::testing::ChildProcess m_child;
};

// A connection that speaks the protocol directly, for tests of devicehost's own defences.
class RawConnection {
public:
    explicit RawConnection(const std::string& socketPath) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Connected() const { return m_fd >= 0; }

    bool SendBytes(const void* data, std::size_t bytes) {
        return wire::WriteAll(m_fd, data, bytes);
    }
    bool Send(std::uint32_t code, const void* record, std::size_t recordBytes,
              std::span<const std::byte> trailing = {}) {
        auto message = wire::Encode(code, record, recordBytes, trailing);
        return SendBytes(message.data(), message.size());
    }
    // The next reply; false when the connection ended instead.
    bool Receive(MessageHeader* header, std::vector<std::byte>* body) {
        if (!wire::ReadAll(m_fd, header, sizeof *header))
            return false;
        body->resize(header->bodyBytes);
        return wire::ReadAll(m_fd, body->data(), body->size());
    }
    bool SayHello(std::uint32_t version = kHostProtocolVersion) {
        HelloRequest hello{version, 0, 0};
        MessageHeader header{};
        std::vector<std::byte> body;
        return Send(static_cast<std::uint32_t>(Request::Hello), &hello, sizeof hello) &&
               Receive(&header, &body) && header.code == 0;
    }

private:
    int m_fd = -1;
};

}  // namespace nemar::host::testing
