// bootkick as the device runs it at boot, on a test device whose programs are stand-ins that
// record their start (shell/tests/standin): the shell, the USB screen and the updater are
// started as the device's state says, the message shows when nothing can start, and the OK
// button, the held power key and WM_FIRMWARE_UPGRADE end it.
#include "boot_road.h"
#include "launcher_window.h"

#include "device/firmware_builder.h"
#include "device/usb_function.h"

#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/posted_input.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace bootkick {
namespace {

namespace fs = std::filesystem;
using nemar::host::HardwareOp;
using nemar::host::HardwareReply;
using nemar::host::UsbHostKind;
using nemar::testing::ControlHardware;
using nemar::testing::Eventually;

// One program plays every role: it is installed under the path of the program it replaces, and its
// log is named after that file name. WritePackage also packs it as the updater.
constexpr char kStandin[] = "Windows/shell_standin.exe";

// Holds the launcher's process handle from StartLauncher until LauncherExit or TearDown closes it.
class Bootkick : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // No shell, USB screen or package is installed here, so each test adds just the programs
        // whose presence it is about.
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
        ASSERT_TRUE(InstallFromImage("Windows/bootkick.exe"));
    }
    void TearDown() override {
        // Still set when a test ends with the launcher running, as those that only wait for the
        // message do. LauncherExit clears it, so the handle is not closed twice.
        if (m_launcher) {
            TerminateProcess(m_launcher, 0);
            CloseHandle(m_launcher);
        }
        DeviceTest::TearDown();
    }

    void InstallStandin(const std::string& devicePath) {
        ASSERT_TRUE(InstallFromImageAs(kStandin, devicePath)) << devicePath;
    }
    std::string StandinLog(const std::string& fileName) const {
        return DeviceFileText("\\NAND\\standin\\" + fileName + ".log");
    }
    // Polls because the log is written by another process, which may get to it only after the
    // launcher has already exited.
    bool WaitForLog(const std::string& fileName, const std::string& text) const {
        return Eventually([&] { return StandinLog(fileName).find(text) != std::string::npos; });
    }

    void WritePackage(DWORD sectionWordFlags) {
        std::ifstream in(std::string(NEMAR_BUILD_TEST_IMAGE_DIR) + "/" + kStandin,
                         std::ios::binary);
        FirmwarePackageSpec spec;
        spec.modelName = u"NEMAR K1";
        spec.versionText = u"1.02";
        spec.updater.assign(std::istreambuf_iterator<char>(in), {});
        spec.sections.push_back({1, std::vector<BYTE>(300, 0x5A)});
        FirmwareBuildResult built = BuildFirmwarePackage(spec);
        ASSERT_TRUE(built.error.empty()) << built.error;
        if (sectionWordFlags != spec.sectionWordFlags) {
            FirmwarePackageHeader header = ParseFirmwareHeader(
                std::span<const BYTE, kFirmwareHeaderBytes>(built.bytes.data(),
                                                            kFirmwareHeaderBytes));
            // Keeps the low byte and replaces everything above it: with 0x200, a word of 0x101
            // would become 0x201.
            header.sectionWord = (header.sectionWord & 0xFF) | sectionWordFlags;
            RewriteFirmwareHeader(built.bytes, header, true);
        }
        fs::create_directories(HostPath("\\NAND"));
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the launcher can be started.
        std::ofstream(HostPath("\\NAND\\NEMAR_K1_FW.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(built.bytes.data()),
                   std::streamsize(built.bytes.size()));
    }

    void StartLauncher() {
        m_launcher = StartProgram(u"\\Windows\\bootkick.exe");
        ASSERT_NE(m_launcher, nullptr);
    }
    // The exit code of the launcher, or nullopt while it still runs after the long wait.
    std::optional<DWORD> LauncherExit() {
        // May be called once per StartLauncher, since the handle is given up here whatever the
        // wait returns.
        std::optional<DWORD> code = WaitExit(m_launcher);
        CloseHandle(m_launcher);
        m_launcher = nullptr;
        return code;
    }
    // The launcher's window once it shows the message at its place and size; null when it does
    // not within the long wait (the window itself is there, 0 x 0, from the start).
    static HWND MessageWindow() {
        HWND window = nullptr;
        bool shown = Eventually([&] {
            window = FindWindowW(kLauncherWindowClass, kLauncherName);
            RECT rect{};
            return window && GetWindowRect(window, &rect) && rect.right - rect.left == 400;
        });
        // The last poll may have found the window while it was still 0 x 0, so the handle is
        // returned only if the wait succeeded.
        return shown ? window : nullptr;
    }
    static DWORD PowerState() {
        HardwareReply state{};
        nemar::testing::ReadHardware(&state);
        return state.powerState;
    }

    HANDLE m_launcher = nullptr;
};

TEST_F(Bootkick, StartsTheShellAndEndsWithoutShowingAnything) {
    InstallStandin("\\Program Files\\NemarApp\\hubcore.exe");
    StartLauncher();
    // An optional without a value does not equal 0u, so a launcher that never ends fails here as
    // well.
    EXPECT_EQ(LauncherExit(), 0u);
    EXPECT_TRUE(WaitForLog("hubcore.exe", "start \n"));
}

TEST_F(Bootkick, AStorageHostAtPowerOnStartsTheUsbScreenInsteadOfTheShell) {
    InstallStandin("\\Program Files\\NemarApp\\hubcore.exe");
    InstallStandin("\\Windows\\tethermode.exe");
    // Cable and host are set before the launcher starts, because it looks for a host only on its
    // way through the boot. The shell is installed too, so that the host alone decides.
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
    ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                              static_cast<std::uint32_t>(UsbHostKind::MassStorage)),
              0u);
    StartLauncher();
    EXPECT_EQ(LauncherExit(), 0u);
    EXPECT_TRUE(WaitForLog("tethermode.exe", "start /L\n"));
    EXPECT_EQ(StandinLog("hubcore.exe"), "");
}

TEST_F(Bootkick, ACableWithNoHostAtPowerOnBootsTheShell) {
    InstallStandin("\\Program Files\\NemarApp\\hubcore.exe");
    InstallStandin("\\Windows\\tethermode.exe");
    NM_SetUSBMode(0);  // the storage client, as the shell left it
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
    StartLauncher();
    EXPECT_EQ(LauncherExit(), 0u);
    EXPECT_TRUE(WaitForLog("hubcore.exe", "start \n"));
    EXPECT_EQ(StandinLog("tethermode.exe"), "");
}

TEST_F(Bootkick, WithoutTheShellItRunsTheUpdaterOfASoundPackageAndEndsWhenTheUpdaterSaysSo) {
    WritePackage(0x100);
    StartLauncher();
    // Waiting for the updater's start first makes sure the launcher has made its choice before its
    // window is examined.
    ASSERT_TRUE(WaitForLog("updater.exe", "start \\NAND\\NEMAR_K1_FW.bin\n"));
    HWND launcher = FindWindowW(kLauncherWindowClass, kLauncherName);
    ASSERT_NE(launcher, nullptr);
    RECT rect{};
    GetWindowRect(launcher, &rect);
    EXPECT_EQ(rect.right - rect.left, 0);  // nothing shown while the updater runs
    // A WPARAM of 1 ends the launcher; 0 makes it go on with the recovery, as the last test shows.
    PostMessageW(launcher, WM_FIRMWARE_UPGRADE, 1, 0);
    EXPECT_EQ(LauncherExit(), 0u);
}

TEST_F(Bootkick, APackageThatFailsTheWholeCheckIsNeverRun) {
    // The section word is the one part that only the whole check reads.
    WritePackage(0x200);
    StartLauncher();
    // The message has to be awaited first: once it shows, the choice has been made and a missing
    // log means the updater was not run. Checked earlier, the log would be missing in either case.
    HWND message = MessageWindow();
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(fs::exists(HostPath("\\NAND\\standin\\updater.exe.log")));
}

TEST_F(Bootkick, WithNothingToStartTheMessageShowsUntilOkIsTapped) {
    StartLauncher();
    HWND message = MessageWindow();
    ASSERT_NE(message, nullptr);
    RECT rect{};
    GetWindowRect(message, &rect);
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(rect.bottom - rect.top, 107);
    EXPECT_TRUE(fs::is_directory(HostPath("\\Program Files\\NemarApp")));

    // This point lies inside the OK button, which reaches from (155, 63) to (244, 95) in
    // InOkButton's test.
    nemar::testing::PostTap(message, 200, 80);
    EXPECT_EQ(LauncherExit(), 0u);
}

TEST_F(Bootkick, HoldingThePowerKeyUnderTheMessagePowersTheDeviceOff) {
    StartLauncher();
    ASSERT_NE(MessageWindow(), nullptr);
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_POWER, 1500), 0u);
    EXPECT_TRUE(Eventually([] { return PowerState() == 3; }));
}

TEST_F(Bootkick, UpdaterResumingTheRecoveryShowsTheMessage) {
    WritePackage(0x100);
    StartLauncher();
    ASSERT_TRUE(WaitForLog("updater.exe", "start "));
    HWND launcher = FindWindowW(kLauncherWindowClass, kLauncherName);
    ASSERT_NE(launcher, nullptr);
    RECT rect{};
    GetWindowRect(launcher, &rect);
    // Asserted before the post, so that the message seen afterwards can only be the answer to it.
    ASSERT_EQ(rect.right - rect.left, 0);  // nothing shown while the updater runs
    PostMessageW(launcher, WM_FIRMWARE_UPGRADE, 0, 0);
    // The same handle is expected: the launcher enlarges the window it already has and does not
    // open a second one.
    EXPECT_EQ(MessageWindow(), launcher);
    GetWindowRect(launcher, &rect);
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(rect.bottom - rect.top, 107);
}

}  // namespace
}  // namespace bootkick
