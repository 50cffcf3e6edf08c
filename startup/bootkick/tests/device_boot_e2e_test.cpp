// The whole device booting as a user starts it: devicectl lays a root with the build's
// programs and starts it with --boot, bootkick brings up the shell (or the USB screen when a
// storage host is on the cable), and after a power-off the power key boots the device again.
#include "device/program_messages.h"

#include <nemar/testing/booted_device_test.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// The window classes as devicectl windows prints them.
const std::string kShellClass = nemar::Utf16ToUtf8(kShellWindowClass);
const std::string kUsbScreenClass = nemar::Utf16ToUtf8(kUsbScreenWindowClass);

// Laid only: each test starts the device itself.
class DeviceBoot : public nemar::testing::BootedDeviceTest {
protected:
    DeviceBoot() : BootedDeviceTest(Options{.start = false}) {}

    // devicectl's output (stdout and stderr).
    std::string Run(const Arguments& arguments) { return Devicectl(arguments).output; }

    // Polls devicectl until its output holds (or, with present false, no longer holds) the
    // text; each poll is a process start, so the polls are spaced.
    bool WaitFor(const Arguments& arguments, const std::string& text, bool present = true,
                 std::chrono::seconds limit = std::chrono::seconds(30)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if ((Run(arguments).find(text) != std::string::npos) == present)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

TEST_F(DeviceBoot, BootReachesTheShellAndThePowerKeyBootsTheDeviceAgainAfterAPowerOff) {
    ASSERT_NE(Run({"start", "--boot", "--headless"}).find("listens"), std::string::npos);
    ASSERT_TRUE(WaitFor({"windows"}, kShellClass)) << Run({"log"});
    EXPECT_NE(
        Run({"log", "bootkick"}).find("Success to run '\\Program Files\\NemarApp\\hubcore.exe'"),
        std::string::npos);

    // The USB screen started without a host finds none, and powers the device off.
    Run({"run", "\\Windows\\tethermode.exe", "/L"});
    ASSERT_TRUE(WaitFor({"state"}, "power: off")) << Run({"log", "tethermode"});
    EXPECT_TRUE(WaitFor({"windows"}, kShellClass, false));

    Run({"key", "power"});
    EXPECT_TRUE(WaitFor({"state"}, "power: on"));
    EXPECT_TRUE(WaitFor({"windows"}, kShellClass)) << Run({"log"});
}

TEST_F(DeviceBoot, AStorageHostAtPowerOnBootsIntoTheUsbScreenAndPullingTheCableEndsIt) {
    ASSERT_NE(Run({"start", "--boot", "--headless"}).find("listens"), std::string::npos);
    ASSERT_TRUE(WaitFor({"windows"}, kShellClass)) << Run({"log"});
    Run({"run", "\\Windows\\tethermode.exe", "/L"});
    ASSERT_TRUE(WaitFor({"state"}, "power: off")) << Run({"log", "tethermode"});

    // Switched on with a storage host on the cable, the device comes up in the USB screen.
    Run({"plug", "usb", "on"});
    Run({"usbhost", "mass-storage"});
    Run({"key", "power"});
    ASSERT_TRUE(WaitFor({"windows"}, kUsbScreenClass)) << Run({"log"});
    EXPECT_EQ(Run({"windows"}).find(kShellClass), std::string::npos);

    Run({"plug", "usb", "off"});
    EXPECT_TRUE(WaitFor({"state"}, "power: off")) << Run({"log", "tethermode"});
}

}  // namespace
