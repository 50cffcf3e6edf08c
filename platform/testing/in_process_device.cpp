// The in-process devicehost of in_process_device.h.
#include <nemar/testing/in_process_device.h>

#include "host/in_process_host.h"

#include <nemar/device_env.h>

namespace nemar::testing {

// devicehost's server and the thread that runs its loop.
struct InProcessDevice::Host {
    explicit Host(const std::string& root) : host(root) {}
    host::InProcessHost host;
};

InProcessDevice::InProcessDevice(std::string root) : m_root(std::move(root)) {}

InProcessDevice::~InProcessDevice() {
    // m_host is set only by a Start that succeeded; without one the environment was never changed,
    // so there is nothing to restore.
    if (!m_host)
        return;
    m_host.reset();
    SetDeviceEnvironment(m_oldRoot, m_oldSocket);
}

DWORD InProcessDevice::Start() {
    auto host = std::make_unique<Host>(m_root);
    // On failure the local host is destroyed, and the members and the environment stay as they
    // were.
    if (DWORD error = host->host.Start())
        return error;
    // Read before SetDeviceEnvironment below replaces them; the destructor puts these values back.
    m_oldRoot = DeviceRoot();
    m_oldSocket = HostSocketPath();
    m_socket = host->host.SocketPath();
    m_host = std::move(host);
    SetDeviceEnvironment(m_root, m_socket);
    return 0;
}

}  // namespace nemar::testing
