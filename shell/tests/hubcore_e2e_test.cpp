// hubcore as a process of a test device: single instance, a second start's file reaching the
// player, the menu relay and quitting by the menu's command.
#include "shell_test_device.h"

#include "device/firmware_builder.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

#include <nemar/testing/posted_input.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace shelltest {
namespace {

constexpr WCHAR kShellPath[] = u"\\Program Files\\NemarApp\\hubcore.exe";

class Hubcore : public ShellDevice {};

TEST_F(Hubcore, SecondStartHandsItsFileToTheRunningAudioPlayer) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(
        StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioPlayerWindowClass, nullptr),
        nullptr);

    HANDLE second = StartProgram(kShellPath, u"AUDIO \"\\NAND\\Music\\a.mp3\"");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WaitExit(second), 0u);
    CloseHandle(second);
    // The size in the log line is the fixed block size and not the length of the path, which has
    // only 17 characters. The quotes of the command line are gone by then.
    EXPECT_TRUE(WaitForLog("tunora.exe", "copydata 0 " + std::to_string(COPYDATA_OPEN_FILE) + " " +
                                             std::to_string(kOpenFileBlockBytes) +
                                             " \\NAND\\Music\\a.mp3\n"))
        << StandinLog("tunora.exe");
    EXPECT_EQ(CountPrograms(u"hubcore.exe"), 1);
}

TEST_F(Hubcore, WithStartProgramSetASecondStartOpensTheMenu) {
    // Stored before the shell starts, because it is the start-up that must leave the menu closed.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Start Program", 1);
    InstallStandin(u"\\Program Files\\NemarApp\\portalfx.exe");
    HWND shell = StartShell();
    ASSERT_NE(shell, nullptr);
    // The start-up has run by the time the window answers; the menu was not opened.
    SendMessageW(shell, WM_NULL, 0, 0);
    EXPECT_EQ(StandinLog("portalfx.exe"), "");

    HANDLE second = StartProgram(kShellPath);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WaitExit(second), 0u);
    CloseHandle(second);
    EXPECT_NE(WaitForWindow(nullptr, kMenuWindowName), nullptr);
}

TEST_F(Hubcore, MenuQuitCommandClosesTheMenuAndEndsTheShell) {
    InstallStandin(u"\\Program Files\\NemarApp\\portalfx.exe");
    // Started through StartProgram because the test needs the process handle to wait for the exit
    // code; StartShell gives back a window.
    HANDLE shellProcess = StartProgram(kShellPath);
    ASSERT_NE(shellProcess, nullptr);
    HWND shell = WaitForWindow(kShellWindowClass, nullptr);
    ASSERT_NE(shell, nullptr);
    // The menu has to be up before the quit command goes out, or there would be no menu window
    // whose closing could be logged.
    ASSERT_NE(WaitForWindow(nullptr, kMenuWindowName), nullptr);

    // Registering the same name gives the same message number in both processes. The message is
    // posted, so the test does not block on a shell that is shutting down.
    PostMessageW(shell, RegisterWindowMessageW(kFlashToMainMessage), kMenuCommandQuit, 0);
    EXPECT_EQ(WaitExit(shellProcess), 0u);
    CloseHandle(shellProcess);
    EXPECT_TRUE(WaitForLog("portalfx.exe", MessageLine(WM_DESTROY)));
    EXPECT_EQ(FindWindowW(kShellWindowClass, nullptr), nullptr);
}

TEST_F(Hubcore, FirmwarePackageAtStartRunsTheUpdaterInsteadOfTheMenu) {
    std::ifstream in(std::string(NEMAR_BUILD_TEST_IMAGE_DIR) + "/Windows/shell_standin.exe",
                     std::ios::binary);
    FirmwarePackageSpec spec;
    spec.modelName = u"NEMAR K1";
    spec.versionText = u"1.02";
    spec.updater.assign(std::istreambuf_iterator<char>(in), {});
    spec.sections.push_back({1, std::vector<BYTE>(300, 0x5A)});
    FirmwareBuildResult built = BuildFirmwarePackage(spec);
    // Stops here on a failed build, so that the shell is not started on a package that was never
    // made.
    ASSERT_TRUE(built.error.empty()) << built.error;
    std::filesystem::create_directories(HostPath("\\NAND"));
    std::ofstream(HostPath("\\NAND\\NEMAR_K1_FW.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()),
               std::streamsize(built.bytes.size()));
    InstallStandin(u"\\Program Files\\NemarApp\\portalfx.exe");

    HWND shell = StartShell();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(WaitForLog("updater.exe", "start \\NAND\\NEMAR_K1_FW.bin\n"));
    // Returns once the shell's window has answered, so the log is not read while start-up is still
    // busy.
    SendMessageW(shell, WM_NULL, 0, 0);
    EXPECT_EQ(StandinLog("portalfx.exe"), "");
}

TEST_F(Hubcore, WithoutItsLanguageLibraryTheShellSaysSoAndDoesNotStart) {
    // Removed before the start, so the shell meets the missing library while it is loading.
    std::filesystem::remove(HostPath("\\Program Files\\NemarApp\\NM_RSCENG.dll"));
    HANDLE shell = StartProgram(kShellPath);
    ASSERT_NE(shell, nullptr);
    // The error box is looked up by its window class, since the shell's own window is not expected
    // to exist in this case.
    HWND box = WaitForWindow(u"Dialog", nullptr);
    ASSERT_NE(box, nullptr);
    // A window can be found before it is shown, so the key is held back until the box is visible.
    ASSERT_TRUE(nemar::testing::Eventually([&] { return IsWindowVisible(box); }));
    // The shell waits for the box to be answered.
    EXPECT_EQ(WaitForSingleObject(shell, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    nemar::testing::PostKeyDown(box, VK_RETURN);
    // The refused start still ends with exit code 0, so the code alone does not tell it from a
    // normal quit.
    EXPECT_EQ(WaitExit(shell), 0u);
    CloseHandle(shell);
    EXPECT_EQ(FindWindowW(kShellWindowClass, nullptr), nullptr);
}

}  // namespace
}  // namespace shelltest
