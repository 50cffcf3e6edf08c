// Test fixtures for code that needs a device (folder: platform/testing).
//
// DeviceTest gives each test a fresh temporary device root with a model's default registry and
// a devicehost serving it, and points the test process at that device (NEMAR_ROOT, NEMAR_HOST)
// for the test's duration. The devicehost runs on a thread of the test process; programs the
// test starts run as separate processes on the device.
#pragma once

#include <nemar/unique_handle.h>

#include <windef.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace nemar::testing {

// Generous bound for "this must happen": reached only when the code under test is broken.
inline constexpr DWORD kLongWaitMs = 10'000;

// True once predicate() holds, checked as often as the scheduler lets the test run; false when
// it still does not after timeoutMs. For a state that no message or object announces (the
// simulated hardware that devicehost changes on its own).
template <class Predicate>
bool Eventually(Predicate predicate, DWORD timeoutMs = kLongWaitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// The kernel handle owner, under the name the platform's own tests (kernel, host, devices)
// reach it by.
using nemar::UniqueHandle;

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

    // Starts a program of the device (a device path) with a command line, through
    // CreateProcessW; the process handle, or NULL with the last error.
    HANDLE StartProgram(std::u16string_view devicePath, std::u16string_view commandLine = {});
    // Waits for a process to end; its exit code, or nullopt when it did not end in time.
    std::optional<DWORD> WaitExit(HANDLE process, DWORD timeoutMs = kLongWaitMs);

    // A registry value in printable form (see RegGetText), or nullopt when absent.
    std::optional<std::string> RegRead(std::string_view path, std::string_view name) const;

private:
    struct Host;

    Options m_options;
    std::string m_root;
    std::string m_socket;
    std::string m_oldRoot;
    std::string m_oldSocket;
    std::unique_ptr<Host> m_host;
};

}  // namespace nemar::testing
