// The fixture for tests of the whole device as a user starts it (folder: platform/testing).
//
// BootedDeviceTest lays a fresh root with `devicectl init` (the build's programs and DLLs, the
// fonts, the model's registry) and starts it with `devicectl start --headless`: a devicehost
// process of its own that, with boot set, runs \Windows\bootkick.exe as a device does when it
// is switched on. Once the device runs, the test process joins it, as devicectl does, to look
// at its windows. TearDown stops the device and removes the root.
#pragma once

#include <nemar/testing/child_process.h>
#include <nemar/testing/temp_folder.h>

#include <windef.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nemar::testing {

class BootedDeviceTest : public ::testing::Test {
public:
    struct Options {
        std::string model = "K1";
        bool start = true;  // false: only laid; the test starts it with Devicectl
        bool boot = true;   // start with --boot
    };

    BootedDeviceTest();
    explicit BootedDeviceTest(Options options);
    ~BootedDeviceTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Root() const { return m_root; }
    // devicectl on this device: `devicectl --root ROOT arguments...`.
    ProgramResult Devicectl(const std::vector<std::string>& arguments) const;
    // A drag across the panel and text typed into the focus window, as devicectl drag and type
    // give them (see devicectl.h).
    ProgramResult Drag(POINT from, POINT to, int durationMs = 200, int steps = 10) const;
    ProgramResult Type(const std::string& text) const;
    // Places a file of the build's device or test image at a device path of this root (a
    // stand-in program under the name of a program of the set).
    bool InstallFromImageAs(std::string_view imagePath, std::string_view devicePath);

private:
    Options m_options;
    std::unique_ptr<TempFolder> m_folder;
    std::string m_root;
    std::string m_oldRoot;
    std::string m_oldSocket;
    bool m_joined = false;
};

}  // namespace nemar::testing
