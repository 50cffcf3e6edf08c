// DeviceTest: a fresh root per test with the model's registry and a devicehost serving it (see
// device_test.h).
#include <nemar/testing/device_test.h>

#include "image_files.h"

#include <nemar/testing/device_paths.h>

#include <nemar/device_env.h>
#include <nemar/device_registry.h>

#include <handleapi.h>
#include <processthreadsapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <fstream>
#include <iterator>

namespace nemar::testing {

// Gives each test a temporary device root, the chosen model's registry and a device running in
// this process. SetUp saves the old device environment first, then creates the folder, imports the
// registry and starts the device; TearDown goes the other way. The file helpers turn device paths
// into host paths under m_root, and the program helpers use the Win32 calls.
DeviceTest::DeviceTest() : DeviceTest(Options{}) {}
DeviceTest::DeviceTest(Options options) : m_options(std::move(options)) {}
DeviceTest::~DeviceTest() = default;

void DeviceTest::SetUp() {
    m_oldRoot = DeviceRoot();
    m_oldSocket = HostSocketPath();
    m_folder = std::make_unique<TempFolder>("nemar-dev");
    ASSERT_FALSE(m_folder->Path().empty()) << "no temporary folder";
    m_root = m_folder->Path();
    // Nothing serves this root yet, so the registry import runs with an empty socket path.
    SetDeviceEnvironment(m_root, "");
    ASSERT_EQ(ImportModelRegistry(m_options.model, m_options.locale), 0u);

    m_device = std::make_unique<InProcessDevice>(m_root);
    ASSERT_EQ(m_device->Start(), 0u);
    m_socket = m_device->HostSocket();
}

void DeviceTest::TearDown() {
    // The device stops while its folder still exists, and the folder goes last.
    m_device.reset();
    SetDeviceEnvironment(m_oldRoot, m_oldSocket);
    m_folder.reset();
}

std::string DeviceTest::HostPath(std::string_view devicePath) const {
    return JoinDevicePath(m_root, devicePath);
}

bool DeviceTest::InstallFromImage(std::string_view imagePath) {
    return CopyFromImage(imagePath, HostPath(imagePath));
}

// Unlike InstallFromImage, the target path can differ from the one in the image.
bool DeviceTest::InstallFromImageAs(std::string_view imagePath, std::string_view devicePath) {
    return CopyFromImage(imagePath, HostPath(devicePath));
}

// Read as raw bytes; a file that can't be opened gives an empty string, the same as an empty file.
std::string DeviceTest::DeviceFileText(std::string_view devicePath) const {
    std::ifstream in(HostPath(devicePath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HANDLE DeviceTest::StartProgram(std::u16string_view devicePath, std::u16string_view commandLine) {
    std::u16string path(devicePath);
    std::u16string line(commandLine);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &info))
        return nullptr;
    // The caller gets the process handle alone and must close it.
    CloseHandle(info.hThread);
    return info.hProcess;
}

// Gives nullopt when the process is still running after the timeout, and leaves it running.
std::optional<DWORD> DeviceTest::WaitExit(HANDLE process, DWORD timeoutMs) {
    DWORD code = 0;
    if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process, &code))
        return std::nullopt;
    return code;
}

std::optional<std::string> DeviceTest::RegRead(std::string_view path, std::string_view name) const {
    std::string printable;
    if (RegGetText(path, name, &printable) != 0)
        return std::nullopt;
    return printable;
}

}  // namespace nemar::testing
