// devicehost on a thread of the calling process (see in_process_host.h).
#include "host/in_process_host.h"

#include "devicehost/host_server.h"

namespace nemar::host {

// Runs the server on a thread of its own: Start listens on the calling thread, so errors return
// directly, and then launches the loop.
InProcessHost::InProcessHost(std::string root)
    : m_server(std::make_unique<HostServer>(std::move(root))) {}

InProcessHost::~InProcessHost() {
    // The thread uses the server through a raw pointer, so it must finish before m_server is
    // destroyed.
    m_server->RequestStop();
    if (m_thread.joinable())
        m_thread.join();
}

DWORD InProcessHost::Start() {
    DWORD error = m_server->Listen();
    if (error == 0)
        m_thread = std::thread([server = m_server.get()] { server->Run(); });
    return error;
}

const std::string& InProcessHost::SocketPath() const {
    return m_server->SocketPath();
}

}  // namespace nemar::host
