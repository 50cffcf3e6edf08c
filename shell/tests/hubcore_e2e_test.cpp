// hubcore as a process of a test device: single instance, a second start's file reaching the
// player, the menu relay and quitting by the menu's command.
#include "shell_test_device.h"

#include "device/shell_link.h"

#include <gtest/gtest.h>

namespace shelltest {
namespace {

constexpr WCHAR kAudioClass[] = u"B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4";
constexpr WCHAR kMenuName[] = u"D4723B30-8C72-4498-9254-FC3BD60579AB";
constexpr WCHAR kShellPath[] = u"\\Program Files\\NemarApp\\hubcore.exe";

class Hubcore : public ShellDevice {};

TEST_F(Hubcore, SecondStartHandsItsFileToTheRunningAudioPlayer) {
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioClass, nullptr),
              nullptr);

    HANDLE second = StartProgram(kShellPath, u"AUDIO \"\\NAND\\Music\\a.mp3\"");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WaitExit(second), 0u);
    CloseHandle(second);
    EXPECT_TRUE(WaitForLog("tunora.exe", "copydata 0 6634 520 \\NAND\\Music\\a.mp3\n"))
        << StandinLog("tunora.exe");
    EXPECT_EQ(CountPrograms(u"hubcore.exe"), 1);
}

}  // namespace
}  // namespace shelltest
