// A device served by a devicehost on a thread of this process (folder: platform/testing), for
// tests and benchmarks alike (no GoogleTest here): while the object lives, this process and the
// programs it starts belong to the device of the given root.
#pragma once

#include <windef.h>

#include <memory>
#include <string>

namespace nemar::testing {

class InProcessDevice {
public:
    // Serves an existing root folder; nothing runs before Start.
    explicit InProcessDevice(std::string root);
    // Stops devicehost (the programs it started are told to end) and points the process back
    // at the device it had before Start.
    ~InProcessDevice();
    InProcessDevice(const InProcessDevice&) = delete;
    InProcessDevice& operator=(const InProcessDevice&) = delete;

    // Listens on <root>/run, serves on a thread, and points this process (and the programs it
    // starts, through NEMAR_ROOT and NEMAR_HOST) at the device. 0, or the error of
    // devicehost's Listen; then nothing runs and the process keeps its device.
    DWORD Start();

    const std::string& Root() const { return m_root; }
    // devicehost's socket; empty before Start.
    const std::string& HostSocket() const { return m_socket; }

private:
    struct Host;

    std::string m_root;
    std::string m_socket;
    std::string m_oldRoot;
    std::string m_oldSocket;
    std::unique_ptr<Host> m_host;
};

}  // namespace nemar::testing
