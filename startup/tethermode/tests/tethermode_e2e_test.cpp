// tethermode on a test device: the screen stays while the host is attached, and when the host
// goes the settings come back and the device powers off; the corner exit leaves it on.
#include "tether_window.h"

#include <nemar/device_registry.h>
#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/posted_input.h>

#include <windows.h>

#include <gtest/gtest.h>

namespace tethermode {
namespace {

using nemar::host::HardwareOp;
using nemar::host::HardwareReply;
using nemar::host::UsbHostKind;
using nemar::testing::ControlHardware;
using nemar::testing::Eventually;

// Runs the installed program as a separate process on the test device and judges it from outside,
// by the registry and the power state. Each test plugs in a storage host, starts the screen and
// waits for a time-out to read zero, the sign that start-up has saved and cleared the settings. It
// then removes the cable, the host alone, or taps the corners, and checks whether the time-outs
// came back and the device went off.
constexpr char kTimeouts[] = "HKLM\\System\\CurrentControlSet\\Control\\Power\\TimeOuts";
constexpr DWORD kPowerOff = 3;
// The detach step waits ten seconds before the end sequence runs.
constexpr DWORD kEndWaitMs = 30'000;

// Holds the one running screen process. A test that sees the process end by itself must close the
// handle and null it, or TearDown would use it again.
class Tethermode : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
        ASSERT_TRUE(InstallFromImage("Windows/tethermode.exe"));
        // Two different non-zero values, so a restored time-out can be told from a cleared one and
        // from its neighbour; 300 reads back as 0000012c.
        ASSERT_EQ(nemar::RegSetFromText(kTimeouts, "BattSystemIdle", "dword", "5"), 0u);
        ASSERT_EQ(nemar::RegSetFromText(kTimeouts, "ACSystemIdle", "dword", "300"), 0u);
    }
    void TearDown() override {
        // The process is ended before the base class tears down the device it runs on, also when a
        // test stopped at a failed assertion.
        if (m_screen) {
            TerminateProcess(m_screen, 0);
            CloseHandle(m_screen);
        }
        DeviceTest::TearDown();
    }
    void AttachHost() {
        ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
        ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                                  static_cast<std::uint32_t>(UsbHostKind::MassStorage)),
                  0u);
    }
    HWND StartScreen(std::u16string_view commandLine) {
        m_screen = StartProgram(u"\\Windows\\tethermode.exe", commandLine);
        EXPECT_NE(m_screen, nullptr);
        HWND window = nullptr;
        // The window appears some time after the process starts, so it is polled for; the result
        // is null when the wait runs out, and the callers assert on it.
        Eventually([&] {
            return (window = FindWindowW(kUsbScreenWindowClass, kTetherName)) != nullptr;
        });
        return window;
    }
    static DWORD PowerState() {
        HardwareReply state{};
        nemar::testing::ReadHardware(&state);
        return state.powerState;
    }

    HANDLE m_screen = nullptr;
};

TEST_F(Tethermode, UnpluggingTheHostPutsTheTimeoutsBackAndPowersTheDeviceOff) {
    AttachHost();
    HWND screen = StartScreen(u"/M");
    ASSERT_NE(screen, nullptr);
    // The time-outs are cleared before the window is created, and the wait also covers a slow
    // registry update.
    ASSERT_TRUE(Eventually(
        [&] { return RegRead(kTimeouts, "BattSystemIdle") == "dword:00000000"; }));
    EXPECT_EQ(RegRead(kTimeouts, "ACSystemIdle"), "dword:00000000");
    // Still attached: the screen keeps the device on.
    SendMessageW(screen, WM_NULL, 0, 0);
    EXPECT_NE(PowerState(), kPowerOff);

    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 0), 0u);
    // Two polls without the host start the detach step; its ten-second timer and the end picture's
    // last second follow, so power-off comes about eleven seconds later. The settings are restored
    // before that, which lets the registry be read at once.
    EXPECT_TRUE(Eventually([] { return PowerState() == kPowerOff; }, kEndWaitMs));
    EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), "dword:00000005");
    EXPECT_EQ(RegRead(kTimeouts, "ACSystemIdle"), "dword:0000012c");
    EXPECT_EQ(RegRead("HKLM\\Drivers\\Builtin\\Pio", "OffType"), "dword:00000001");
}

TEST_F(Tethermode, AHostThatGoesWhileTheCableStaysInEndsTheScreenToo) {
    AttachHost();
    HWND screen = StartScreen(u"/M");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Eventually(
        [&] { return RegRead(kTimeouts, "BattSystemIdle") == "dword:00000000"; }));
    // The cable bit stays set here, so the detach has to come from the function driver's answer.
    ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                              static_cast<std::uint32_t>(UsbHostKind::None)),
              0u);
    EXPECT_TRUE(Eventually([] { return PowerState() == kPowerOff; }, kEndWaitMs));
    EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), "dword:00000005");
}

TEST_F(Tethermode, TheCornerExitLeavesTheDeviceOnWithoutRestoring) {
    AttachHost();
    HWND screen = StartScreen(u"/L");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Eventually(
        [&] { return RegRead(kTimeouts, "BattSystemIdle") == "dword:00000000"; }));
    // Each point lies inside its 20-pixel corner, in the order the exit expects: clockwise from
    // the top-left.
    const POINT kCorners[] = {{5, 5}, {790, 5}, {790, 470}, {5, 470}};
    for (POINT p : kCorners)
        nemar::testing::PostPen(screen, nemar::testing::Pen::Down, p.x, p.y);
    // The exit code is read while the handle is still open; the handle is then dropped so that
    // TearDown leaves it alone.
    EXPECT_EQ(WaitExit(m_screen), 0u);
    CloseHandle(m_screen);
    m_screen = nullptr;
    EXPECT_NE(PowerState(), kPowerOff);
    EXPECT_EQ(RegRead(kTimeouts, "BattSystemIdle"), "dword:00000000");
}

}  // namespace
}  // namespace tethermode
