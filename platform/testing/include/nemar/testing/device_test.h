// The fixture for tests that need a device (folder: platform/testing).
//
// DeviceTest gives each test a fresh temporary device root with a model's default registry and
// a devicehost serving it, and points the test process at that device (NEMAR_ROOT, NEMAR_HOST)
// for the test's duration. The devicehost runs on a thread of the test process; programs the
// test starts run as separate processes on the device. Nothing of the root is left afterwards.
#pragma once

#include <nemar/testing/eventually.h>
#include <nemar/testing/in_process_device.h>
#include <nemar/testing/temp_folder.h>

#include <windef.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nemar::testing {

class DeviceTest : public ::testing::Test {
public:
    struct Options {
        std::string model = "K1";
        std::string locale = "en";
    };

    DeviceTest();
    explicit DeviceTest(Options options);
    ~DeviceTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Root() const { return m_root; }
    const std::string& HostSocket() const { return m_socket; }
    // The host path of a device path ("\Windows\x.exe" -> "<root>/Windows/x.exe").
    std::string HostPath(std::string_view devicePath) const;

    // Places a file of the build's device image (e.g. "Windows/nemar_platform.so"), or of the
    // test image (programs made for tests, e.g. "Windows/nemar_test_child.exe"), at the same
    // place in this device's root; false when neither image has it.
    bool InstallFromImage(std::string_view imagePath);
    // The same, at another device path: a test program standing in for a program of the set
    // ("Windows/shell_standin.exe" as "\Program Files\NemarApp\tunora.exe").
    bool InstallFromImageAs(std::string_view imagePath, std::string_view devicePath);

    // The bytes of a file of the device as text; empty when there is none.
    std::string DeviceFileText(std::string_view devicePath) const;

    // Starts a program of the device (a device path) with a command line, through
    // CreateProcessW; the process handle, or NULL with the last error.
    HANDLE StartProgram(std::u16string_view devicePath, std::u16string_view commandLine = {});
    // Waits for a process to end; its exit code, or nullopt when it did not end in time.
    std::optional<DWORD> WaitExit(HANDLE process, DWORD timeoutMs = kLongWaitMs);

    // A registry value in printable form (see RegGetText), or nullopt when absent.
    std::optional<std::string> RegRead(std::string_view path, std::string_view name) const;

private:
    Options m_options;
    std::string m_root;
    std::string m_socket;
    std::string m_oldRoot;
    std::string m_oldSocket;
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<InProcessDevice> m_device;
};

}  // namespace nemar::testing
