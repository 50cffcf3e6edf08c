// The in-process devicehost of in_process_device.h.
#include <nemar/testing/in_process_device.h>

#include "host/devicehost/host_server.h"

#include <nemar/device_env.h>

#include <thread>

namespace nemar::testing {

// A HostServer and the thread that runs its loop.
struct InProcessDevice::Host {
    explicit Host(const std::string& root) : server(root) {}
    ~Host() {
        server.RequestStop();
        if (thread.joinable())
            thread.join();
    }
    host::HostServer server;
    std::thread thread;
};

InProcessDevice::InProcessDevice(std::string root) : m_root(std::move(root)) {}

InProcessDevice::~InProcessDevice() {
    if (!m_host)
        return;
    m_host.reset();
    SetDeviceEnvironment(m_oldRoot, m_oldSocket);
}

DWORD InProcessDevice::Start() {
    auto host = std::make_unique<Host>(m_root);
    if (DWORD error = host->server.Listen())
        return error;
    host->thread = std::thread([server = &host->server] { server->Run(); });
    m_oldRoot = DeviceRoot();
    m_oldSocket = HostSocketPath();
    m_socket = host->server.SocketPath();
    m_host = std::move(host);
    SetDeviceEnvironment(m_root, m_socket);
    return 0;
}

}  // namespace nemar::testing
