// devicehost on a thread of the calling process: the tests' device fixture serves its root this
// way instead of starting the devicehost program. Part of devicehost's library (nemar_host),
// which the fixture links.
#pragma once

#include <windef.h>

#include <memory>
#include <string>
#include <thread>

namespace nemar::host {

class HostServer;

class InProcessHost {
public:
    explicit InProcessHost(std::string root);
    // Stops devicehost and waits for its thread.
    ~InProcessHost();
    InProcessHost(const InProcessHost&) = delete;
    InProcessHost& operator=(const InProcessHost&) = delete;

    // Listens on the root's socket and serves it on a new thread: 0, or the error of
    // HostServer::Listen (then no thread runs).
    DWORD Start();
    const std::string& SocketPath() const;

private:
    std::unique_ptr<HostServer> m_server;
    std::thread m_thread;
};

}  // namespace nemar::host
