// BootedDeviceTest: a device laid and started by devicectl (see booted_device_test.h).
#include <nemar/testing/booted_device_test.h>

#include "image_files.h"

#include <nemar/testing/device_paths.h>
#include <nemar/testing/devicectl.h>

#include <nemar/device_env.h>

namespace nemar::testing {

// Lays a device root with devicectl, optionally starts and boots it, and points this process's
// device environment at it for the length of a test. SetUp builds folder, root, host and
// environment in that order, and TearDown undoes them in reverse. The helpers pass m_root along,
// so they need a SetUp that got that far.
BootedDeviceTest::BootedDeviceTest() : BootedDeviceTest(Options{}) {}
BootedDeviceTest::BootedDeviceTest(Options options) : m_options(std::move(options)) {}
BootedDeviceTest::~BootedDeviceTest() = default;

void BootedDeviceTest::SetUp() {
    m_folder = std::make_unique<TempFolder>("nemar-booted");
    ASSERT_FALSE(m_folder->Path().empty()) << "no temporary folder";
    // A root devicectl makes itself, inside the folder that goes at the end.
    m_root = m_folder->Join("device");
    ProgramResult init = Devicectl({"init", "--model", m_options.model});
    // Success is judged by the text devicectl prints, so its wording matters here.
    ASSERT_NE(init.output.find("laid"), std::string::npos) << init.output;
    if (!m_options.start)
        return;
    std::vector<std::string> start = {"start", "--headless"};
    if (m_options.boot)
        start.push_back("--boot");
    ProgramResult started = Devicectl(start);
    ASSERT_NE(started.output.find("listens"), std::string::npos) << started.output;
    m_oldRoot = DeviceRoot();
    m_oldSocket = HostSocketPath();
    SetDeviceEnvironment(m_root, DeviceHostSocket(m_root));
    // Set only after the old values are saved; TearDown restores nothing without it.
    m_joined = true;
}

void BootedDeviceTest::TearDown() {
    if (m_joined)
        SetDeviceEnvironment(m_oldRoot, m_oldSocket);
    m_joined = false;
    // The host must stop before its folder is removed. An empty root means SetUp never got a
    // folder.
    if (!m_root.empty())
        Devicectl({"stop"});  // also when the test started the device itself
    m_folder.reset();
}

ProgramResult BootedDeviceTest::Devicectl(const std::vector<std::string>& arguments) const {
    return RunDevicectl(m_root, arguments);
}

ProgramResult BootedDeviceTest::Drag(POINT from, POINT to, int durationMs, int steps) const {
    return DevicectlDrag(m_root, from, to, durationMs, steps);
}

ProgramResult BootedDeviceTest::Type(const std::string& text) const {
    return DevicectlType(m_root, text);
}

bool BootedDeviceTest::InstallFromImageAs(std::string_view imagePath, std::string_view devicePath) {
    return CopyFromImage(imagePath, JoinDevicePath(m_root, devicePath));
}

}  // namespace nemar::testing
