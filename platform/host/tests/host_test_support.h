// Helpers for devicehost's tests: a second process started directly (not through CreateProcess)
// that talks to the device on its own, and a raw connection that speaks the protocol byte by
// byte.
#pragma once

#include "host/protocol.h"
#include "host/wire.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nemar::host::testing {

using nemar::testing::UniqueHandle;

// host_peer running with the test's device environment; its stdin stays open until
// CloseInput, and it ends soon after.
class Peer {
public:
    Peer(const char* command, const char* name) {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>(NEMAR_HOST_PEER), const_cast<char*>(command),
                        const_cast<char*>(name), nullptr};
        if (posix_spawn(&m_pid, NEMAR_HOST_PEER, &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_input = toChild[1];
        m_output = ::fdopen(fromChild[0], "r");
    }
    ~Peer() {
        CloseInput();
        Reap();
        if (m_output)
            std::fclose(m_output);
    }

    // The peer's report line, without the newline ("" when it ended without one).
    std::string ReadLine() {
        char line[256];
        if (!m_output || !std::fgets(line, sizeof line, m_output))
            return {};
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    void CloseInput() {
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
    }
    void Kill() {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
    }
    void Reap() {
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    FILE* m_output = nullptr;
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
