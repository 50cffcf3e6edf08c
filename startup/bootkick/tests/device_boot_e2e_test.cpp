// The whole device booting as a user starts it: devicectl lays a root with the build's
// programs and starts it with --boot, bootkick brings up the shell (or the USB screen when a
// storage host is on the cable), and after a power-off the power key boots the device again.
#include "device/program_messages.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The window classes as devicectl windows prints them.
const std::string kShellClass = nemar::Utf16ToUtf8(kShellWindowClass);
const std::string kUsbScreenClass = nemar::Utf16ToUtf8(kUsbScreenWindowClass);

class DeviceBoot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nemar-boot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern + "/device";
        std::string init = Run("init --model K1");
        ASSERT_NE(init.find("laid"), std::string::npos) << init;
    }
    void TearDown() override {
        Run("stop");
        std::error_code ignored;
        fs::remove_all(fs::path(m_root).parent_path(), ignored);
    }

    // devicectl's output (stdout and stderr).
    std::string Run(const std::string& arguments) {
        std::string command =
            std::string(NEMAR_DEVICECTL) + " --root '" + m_root + "' " + arguments + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return output;
        std::array<char, 512> buffer;
        while (std::fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        ::pclose(pipe);
        return output;
    }

    // Polls devicectl until its output holds (or, with present false, no longer holds) the
    // text; each poll is a process start, so the polls are spaced.
    bool WaitFor(const std::string& arguments, const std::string& text, bool present = true,
                 std::chrono::seconds limit = std::chrono::seconds(30)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if ((Run(arguments).find(text) != std::string::npos) == present)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string m_root;
};

TEST_F(DeviceBoot, BootReachesTheShellAndThePowerKeyBootsTheDeviceAgainAfterAPowerOff) {
    ASSERT_NE(Run("start --boot --headless").find("listens"), std::string::npos);
    ASSERT_TRUE(WaitFor("windows", kShellClass)) << Run("log");
    EXPECT_NE(Run("log bootkick").find("Success to run '\\Program Files\\NemarApp\\hubcore.exe'"),
              std::string::npos);

    // The USB screen started without a host finds none, and powers the device off.
    Run("run '\\Windows\\tethermode.exe' /L");
    ASSERT_TRUE(WaitFor("state", "power: off")) << Run("log tethermode");
    EXPECT_TRUE(WaitFor("windows", kShellClass, false));

    Run("key power");
    EXPECT_TRUE(WaitFor("state", "power: on"));
    EXPECT_TRUE(WaitFor("windows", kShellClass)) << Run("log");
}

TEST_F(DeviceBoot, AStorageHostAtPowerOnBootsIntoTheUsbScreenAndPullingTheCableEndsIt) {
    ASSERT_NE(Run("start --boot --headless").find("listens"), std::string::npos);
    ASSERT_TRUE(WaitFor("windows", kShellClass)) << Run("log");
    Run("run '\\Windows\\tethermode.exe' /L");
    ASSERT_TRUE(WaitFor("state", "power: off")) << Run("log tethermode");

    // Switched on with a storage host on the cable, the device comes up in the USB screen.
    Run("plug usb on");
    Run("usbhost mass-storage");
    Run("key power");
    ASSERT_TRUE(WaitFor("windows", kUsbScreenClass)) << Run("log");
    EXPECT_EQ(Run("windows").find(kShellClass), std::string::npos);

    Run("plug usb off");
    EXPECT_TRUE(WaitFor("state", "power: off")) << Run("log tethermode");
}

}  // namespace
