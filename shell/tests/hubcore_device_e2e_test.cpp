// hubcore running the device: the hardware changed the way devicectl changes it (keys, cables,
// USB host, battery) reaches the shell through its device-watch thread, and the shell answers
// as on the device. Players and system programs are stand-ins.
#include "shell_test_device.h"

#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "device/usb_function.h"

#include <nemar/testing/device_hardware.h>

#include <nemar/driver_contract.h>

#include <gtest/gtest.h>

#include <string>

namespace shelltest {
namespace {

using nemar::host::DevicePowerState;
using nemar::host::HardwareOp;
using nemar::host::UsbHostKind;
using nemar::testing::ControlHardware;
using nemar::testing::Eventually;

constexpr WCHAR kSound[] = u"NEMAR\\CONFIG\\SOUND";
// Powering off takes the shell several seconds of pictures and waits.
constexpr DWORD kPowerOffWaitMs = 30'000;

DWORD Reg(const WCHAR* key, const WCHAR* name) {
    DWORD value = 0xDEAD;
    RegReadDWORD(HKEY_LOCAL_MACHINE, key, name, &value);
    return value;
}

DevicePowerState PowerState() {
    nemar::host::HardwareReply reply{};
    nemar::testing::ReadHardware(&reply);
    return static_cast<DevicePowerState>(reply.powerState);
}

class HubcoreDevice : public ShellDevice {
protected:
    // Starts the shell and waits until it has opened the menu, which it does after starting
    // its watcher threads.
    void StartShellAndWatchers() {
        InstallStandin(u"\\Program Files\\NemarApp\\portalfx.exe");
        ASSERT_NE(StartShell(), nullptr);
        ASSERT_TRUE(WaitForLog("portalfx.exe", "start"));
    }
    void Press(std::uint32_t keyCode, std::uint32_t ms) {
        ASSERT_EQ(ControlHardware(HardwareOp::PressKey, keyCode, ms), 0u);
    }
};

TEST_F(HubcoreDevice, VolumeUpKeyRaisesTheLevelStoresItAndBroadcastsIt) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSound, u"Speaker Volume", 20);
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(
        StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioPlayerWindowClass, nullptr),
        nullptr);
    Press(KEYCODE_VOLUP, 120);
    EXPECT_TRUE(Eventually([] { return Reg(kSound, u"Speaker Volume") >= 21; }));
    UINT changeSysVol = RegisterWindowMessageW(kChangeSysVolMessage);
    // Level 21 or more (a poll may have seen the key twice), not muted, on the speaker.
    EXPECT_TRUE(WaitForLog("tunora.exe", "message " + std::to_string(changeSysVol) + " 2"))
        << StandinLog("tunora.exe");
}

TEST_F(HubcoreDevice, StorageHostOnTheCableClosesTheProgramsAndStartsTheUsbScreen) {
    InstallStandin(u"\\Windows\\tethermode.exe");
    HANDLE shell = StartProgram(u"\\Program Files\\NemarApp\\hubcore.exe");
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(WaitForWindow(kShellWindowClass, nullptr), nullptr);
    ASSERT_NE(
        StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioPlayerWindowClass, nullptr),
        nullptr);
    ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                              static_cast<std::uint32_t>(UsbHostKind::MassStorage)),
              0u);
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(WM_REQUEST_EXIT))) << StandinLog("tunora.exe");
    EXPECT_TRUE(WaitForLog("tethermode.exe", "start /M\n"));
    EXPECT_EQ(WaitExit(shell), 0u);
    CloseHandle(shell);
    // Started once, however long the cable stays in.
    std::string log = StandinLog("tethermode.exe");
    EXPECT_EQ(log.find("start"), log.rfind("start")) << log;
}

// The current USB client the device-watch thread has asked for since the last look.
int UsbClientReadsSinceLastLook() {
    std::vector<nemar::devices::DriverCall> calls = nemar::testing::TakeDriverCalls();
    int reads = 0;
    for (const auto& call : calls)
        reads += call.device == u"UFN1:" && call.code == IOCTL_UFN_GET_CURRENT_CLIENT;
    return reads;
}

TEST_F(HubcoreDevice, ACableWithNoHostBehindItLeavesTheProgramsAndTheShellRunning) {
    InstallStandin(u"\\Windows\\tethermode.exe");
    // The storage client is the current one, as the shell makes it at boot when it can.
    NM_SetUSBMode(0);
    HANDLE shell = StartProgram(u"\\Program Files\\NemarApp\\hubcore.exe");
    ASSERT_NE(shell, nullptr);
    m_started.push_back(shell);
    ASSERT_NE(WaitForWindow(kShellWindowClass, nullptr), nullptr);
    ASSERT_NE(
        StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioPlayerWindowClass, nullptr),
        nullptr);
    ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                              static_cast<std::uint32_t>(UsbHostKind::None)),
              0u);
    UsbClientReadsSinceLastLook();
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
    // The watcher keeps asking for the client while the cable stays in: it would stop asking
    // once it had taken the cable for a storage host.
    int reads = 0;
    EXPECT_TRUE(Eventually([&] { return (reads += UsbClientReadsSinceLastLook()) >= 3; }));
    EXPECT_EQ(WaitForSingleObject(shell, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(StandinLog("tunora.exe").find(MessageLinePrefix(WM_REQUEST_EXIT)), std::string::npos)
        << StandinLog("tunora.exe");
    EXPECT_EQ(StandinLog("tethermode.exe"), "");

    // A host that enumerates the device now takes it into the USB screen.
    ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                              static_cast<std::uint32_t>(UsbHostKind::MassStorage)),
              0u);
    EXPECT_TRUE(WaitForLog("tethermode.exe", "start /M\n"));
    EXPECT_EQ(WaitExit(shell), 0u);
}

TEST_F(HubcoreDevice, PowerKeyTapsSwitchThePanelOffAndOnAgain) {
    StartShellAndWatchers();
    auto panelOn = [] {
        nemar::host::HardwareReply reply{};
        nemar::testing::ReadHardware(&reply);
        return reply.backlightOn != 0;
    };
    ASSERT_TRUE(Eventually(panelOn));
    // Long enough for the two polls the K1 wants before it counts a tap, far from the eight
    // of a held key.
    Press(KEYCODE_POWER, 400);
    EXPECT_TRUE(Eventually([&] { return !panelOn(); }));
    Press(KEYCODE_POWER, 400);
    EXPECT_TRUE(Eventually(panelOn));
}

TEST_F(HubcoreDevice, PowerKeyHeldPowersTheDeviceOff) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power Off Type", 1);
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(
        StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioPlayerWindowClass, nullptr),
        nullptr);
    Press(KEYCODE_POWER, 2500);
    // The programs are asked to close first.
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(WM_REQUEST_EXIT))) << StandinLog("tunora.exe");
    EXPECT_TRUE(Eventually([] { return PowerState() == DevicePowerState::Off; },
                           kPowerOffWaitMs));
}

TEST_F(HubcoreDevice, CriticalBatteryPausesThePlayerAndPowersOffEvenWithSuspendStored) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power Off Type", 2);
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_NE(
        StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioPlayerWindowClass, nullptr),
        nullptr);
    ASSERT_EQ(ControlHardware(HardwareOp::SetBattery, 2), 0u);
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(WM_PLAYER_CONTROL, kPlayerPause)))
        << StandinLog("tunora.exe");
    EXPECT_TRUE(Eventually([] { return PowerState() == DevicePowerState::Off; },
                           kPowerOffWaitMs));
    EXPECT_EQ(Reg(u"Drivers\\Builtin\\Pio", u"OffType"), 1u);
}

// ---- Power auto-off -----------------------------------------------------------------------

constexpr WCHAR kTimeouts[] = u"System\\CurrentControlSet\\Control\\Power\\TimeOuts";

class HubcoreIdle : public HubcoreDevice {
protected:
    // Boots the shell with a program running, then lets the power manager's activity timer
    // run out after one second.
    void BootAndGoIdle(DWORD offType) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power Off Type", offType);
        StartShellAndWatchers();
        ASSERT_NE(StartStandin(u"\\Program Files\\NemarApp\\tunora.exe", kAudioPlayerWindowClass,
                               nullptr),
                  nullptr);
        IdleAfterOneSecond();
    }
    static void IdleAfterOneSecond() {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kTimeouts, u"BattUserIdle", 1);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kTimeouts, u"ACUserIdle", 1);
        HANDLE reload = CreateEventW(nullptr, FALSE, FALSE, u"PowerManager/ReloadActivityTimeouts");
        ASSERT_NE(reload, nullptr);
        SetEvent(reload);
        CloseHandle(reload);
    }
};

TEST_F(HubcoreIdle, UserIdleClosesTheProgramsAndPowersOffWithPowerOffStored) {
    BootAndGoIdle(1);
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(WM_REQUEST_EXIT))) << StandinLog("tunora.exe");
    EXPECT_TRUE(Eventually([] { return PowerState() == DevicePowerState::Off; },
                           kPowerOffWaitMs));
    // The power auto-off was switched off first, so the device does not go idle again while
    // it goes down.
    EXPECT_EQ(Reg(kTimeouts, u"BattUserIdle"), 0u);
    EXPECT_EQ(Reg(kTimeouts, u"ACUserIdle"), 0u);
    EXPECT_EQ(Reg(u"Drivers\\Builtin\\Pio", u"OffType"), 1u);
}

TEST_F(HubcoreIdle, UserIdleSuspendsWithSuspendStoredAndBothWatchersComeBackAfterTheWake) {
    BootAndGoIdle(2);
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(WM_REQUEST_EXIT))) << StandinLog("tunora.exe");
    ASSERT_TRUE(Eventually([] { return PowerState() == DevicePowerState::Suspended; },
                           kPowerOffWaitMs));
    // The power-off time-outs were put back at the wake.
    ASSERT_EQ(ControlHardware(HardwareOp::PowerOn, 0), 0u);
    EXPECT_TRUE(Eventually([] { return Reg(kTimeouts, u"BattUserIdle") == 180; },
                           kPowerOffWaitMs));

    // The device-watch thread answers the keys again...
    DWORD before = Reg(kSound, u"Speaker Volume");
    EXPECT_TRUE(Eventually([&] {
        Press(KEYCODE_VOLUP, 120);
        return Reg(kSound, u"Speaker Volume") > before;
    }));
    // ...and the power-notification thread the next idle time-out.
    IdleAfterOneSecond();
    EXPECT_TRUE(Eventually([] { return PowerState() == DevicePowerState::Suspended; },
                           kPowerOffWaitMs));
}

}  // namespace
}  // namespace shelltest
