// DeviceTest: a fresh root per test with the model's registry and a devicehost serving it (see
// nemar/testing.h).
#include <nemar/testing.h>

#include "host/devicehost/host_server.h"
#include "host/protocol.h"

#include <nemar/device_env.h>
#include <nemar/device_registry.h>

#include <handleapi.h>
#include <processthreadsapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace nemar::testing {

namespace fs = std::filesystem;

// The devicehost of a test: a HostServer on a thread of the test process.
struct DeviceTest::Host {
    explicit Host(const std::string& root) : server(root) {}
    // Run must be asked to return before the join, or the join would wait forever. The thread
    // isn't joinable when SetUp stopped before starting it.
    ~Host() {
        server.RequestStop();
        if (thread.joinable())
            thread.join();
    }
    // Declared before the thread that uses it, so it is also destroyed after it.
    host::HostServer server;
    std::thread thread;
};

DeviceTest::DeviceTest() : DeviceTest(Options{}) {}
DeviceTest::DeviceTest(Options options) : m_options(std::move(options)) {}
// Defined here because destroying m_host needs the complete Host type.
DeviceTest::~DeviceTest() = default;

void DeviceTest::SetUp() {
    m_oldRoot = DeviceRoot();
    m_oldSocket = HostSocketPath();
    // mkdtemp replaces the X's in place, so the pattern becomes the real path. m_root takes it
    // only on success and otherwise stays empty.
    std::string pattern = (fs::temp_directory_path() / "nemar-dev-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "mkdtemp failed";
    m_root = pattern;
    // No host is running yet, so the registry is imported with an empty socket path; the real one
    // is set once the host listens.
    SetDeviceEnvironment(m_root, "");
    ASSERT_EQ(ImportModelRegistry(m_options.model, m_options.locale), 0u);

    m_host = std::make_unique<Host>(m_root);
    // Listening happens on this thread, before Run starts on its own, so a failure ends SetUp
    // here.
    ASSERT_EQ(m_host->server.Listen(), 0u);
    m_host->thread = std::thread([server = &m_host->server] { server->Run(); });
    m_socket = m_host->server.SocketPath();
    SetDeviceEnvironment(m_root, m_socket);
}

void DeviceTest::TearDown() {
    // The host goes first, while its root still exists; the folder is removed last.
    m_host.reset();
    SetDeviceEnvironment(m_oldRoot, m_oldSocket);
    std::error_code ignored;
    if (!m_root.empty())
        fs::remove_all(m_root, ignored);
}

std::string DeviceTest::HostPath(std::string_view devicePath) const {
    std::string path = m_root;
    for (char c : devicePath)
        path += c == '\\' ? '/' : c;
    return path;
}

// Looks in the build's image first and falls back to the test image. The file keeps its relative
// path under the root, and a copy already there is replaced. A failed copy gives false.
bool DeviceTest::InstallFromImage(std::string_view imagePath) {
    fs::path from = fs::path(NEMAR_BUILD_IMAGE_DIR) / imagePath;
    std::error_code ec;
    if (!fs::exists(from, ec))
        from = fs::path(NEMAR_BUILD_TEST_IMAGE_DIR) / imagePath;
    fs::path to = fs::path(m_root) / imagePath;
    fs::create_directories(to.parent_path(), ec);
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

HANDLE DeviceTest::StartProgram(std::u16string_view devicePath, std::u16string_view commandLine) {
    std::u16string path(devicePath);
    // CreateProcessW takes a writable command line, so it gets a copy of its own.
    std::u16string line(commandLine);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &info))
        return nullptr;
    // Only the process handle is passed on, and the caller has to close it.
    CloseHandle(info.hThread);
    return info.hProcess;
}

std::optional<DWORD> DeviceTest::WaitExit(HANDLE process, DWORD timeoutMs) {
    DWORD code = 0;
    // A timeout and a failed query both give nullopt; the process isn't ended.
    if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process, &code))
        return std::nullopt;
    return code;
}

std::optional<std::string> DeviceTest::RegRead(std::string_view path,
                                               std::string_view name) const {
    std::string printable;
    if (RegGetText(path, name, &printable) != 0)
        return std::nullopt;
    return printable;
}

}  // namespace nemar::testing
