// The device this process belongs to: NEMAR_ROOT and NEMAR_HOST, read once and changeable by
// a test fixture. Areas that cache per-device state compare DeviceGeneration() before use.
#include <nemar/device_env.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace nemar {

namespace {

struct DeviceEnvironment {
    std::mutex mutex;
    std::string root;
    std::string host;
    std::atomic<std::uint64_t> generation{1};

    DeviceEnvironment() {
        if (const char* r = std::getenv("NEMAR_ROOT"))
            root = r;
        if (const char* h = std::getenv("NEMAR_HOST"))
            host = h;
    }
};

DeviceEnvironment& Environment() {
    static DeviceEnvironment env;
    return env;
}

}  // namespace

std::string DeviceRoot() {
    auto& env = Environment();
    std::lock_guard lock(env.mutex);
    return env.root;
}

std::string HostSocketPath() {
    auto& env = Environment();
    std::lock_guard lock(env.mutex);
    return env.host;
}

void SetDeviceEnvironment(const std::string& root, const std::string& hostSocket) {
    auto& env = Environment();
    {
        std::lock_guard lock(env.mutex);
        env.root = root;
        env.host = hostSocket;
        // Children started by this process (through devicehost or directly) inherit the device.
        setenv("NEMAR_ROOT", root.c_str(), 1);
        if (hostSocket.empty())
            unsetenv("NEMAR_HOST");
        else
            setenv("NEMAR_HOST", hostSocket.c_str(), 1);
    }
    env.generation.fetch_add(1);
}

std::uint64_t DeviceGeneration() {
    return Environment().generation.load();
}

}  // namespace nemar
