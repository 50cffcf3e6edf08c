// The device controller on a test device: stored settings at boot, keys and their bindings,
// the hold switch, TV-out and HDMI with the simulated drivers, power-off and suspend by
// "OffType", a critical battery, the alarm and the watcher threads. The shell window and the
// players are windows of this process that record what reaches them; the waits and the
// system's power-off go through the controller's seams.
#include "controller/device_controller.h"

#include "controller/font_defaults.h"
#include "main_ctl.h"
#include "shell_messages.h"
#include "shell_test_device.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"
#include "device/usb_host.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/recording_window.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace shelltest {
namespace {

using hubcore::AlarmRingMinutes;
using hubcore::ApplyFontDefaults;
using hubcore::ControllerSeams;
using hubcore::DeviceController;
using hubcore::FontDefault;
using hubcore::FontForLanguage;
using nemar::host::HardwareOp;
using nemar::host::HardwareReply;
using nemar::testing::ControlHardware;
using nemar::testing::Eventually;
using nemar::testing::RecordingClass;

// The fixture stores a window of this class as the shell window in the shared state, so what the
// controller and its threads report to the shell is recorded here.
constexpr WCHAR kShellRecorder[] = u"NemarControllerTestShell";
constexpr WCHAR kSystem[] = u"NEMAR\\CONFIG\\SYSTEM";
constexpr WCHAR kDisplay[] = u"NEMAR\\CONFIG\\DISPLAY";
constexpr WCHAR kSound[] = u"NEMAR\\CONFIG\\SOUND";
constexpr WCHAR kPio[] = u"Drivers\\Builtin\\Pio";

// The defaulted comparison lets a test compare a whole list of messages, order included, in one
// expectation.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};

// The stand-ins for the shell window and the players' windows, one recording class each, by
// class name: their windows record the messages from WM_USER up.
std::map<std::u16string, std::unique_ptr<RecordingClass>> g_recorders;
// The controller's sleep seam appends each requested wait here and returns at once, so tests check
// lengths and order without spending the time.
std::vector<DWORD> g_sleeps;
// "OffType" as it stood at the moment the power-off seam was called. A suspend may write the
// stored type back afterwards, so reading the registry later would not show which type was used.
std::vector<DWORD> g_offTypeAtPowerOff;

// What the windows of a class received, in order.
std::vector<Received> ReceivedBy(const WCHAR* className) {
    std::vector<Received> received;
    // at() throws for a class name that has no recorder, so a mistyped name fails the test instead
    // of looking like an empty log.
    for (const nemar::testing::Received& r : g_recorders.at(className)->log().All())
        received.push_back({r.message, r.wParam, r.lParam});
    return received;
}

void ClearReceived() {
    for (auto& [name, recorder] : g_recorders)
        recorder->log().Clear();
}

DWORD Reg(const WCHAR* key, const WCHAR* name) {
    // As no test expects this number, a value that was never stored shows up as a mismatch instead
    // of as 0.
    DWORD value = 0xDEAD;
    RegReadDWORD(HKEY_LOCAL_MACHINE, key, name, &value);
    return value;
}

void SetReg(const WCHAR* key, const WCHAR* name, DWORD value) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, key, name, value);
}

HardwareReply Hardware() {
    HardwareReply reply{};
    nemar::testing::ReadHardware(&reply);
    return reply;
}

// Taking the calls also empties the list, so dropping the result is enough to start a fresh count.
void ClearDriverCalls() {
    nemar::testing::TakeDriverCalls();
}

// Returns the calls since the last take and removes them. A test that checks more than one thing
// must keep the returned list, because a second call would not see them again.
std::vector<nemar::devices::DriverCall> DriverCalls() {
    return nemar::testing::TakeDriverCalls();
}

bool Called(const std::vector<nemar::devices::DriverCall>& calls, DWORD code) {
    for (const auto& call : calls)
        if (call.code == code)
            return true;
    return false;
}

DWORD CurrentDisplayHeight() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    return mode.dmPelsHeight;
}

DWORD WaveOutLevel() {
    DWORD value = 0;
    waveOutGetVolume(nullptr, &value);
    // The low word is the left channel. A volume level is worth 1638 units, so level 12 reads
    // 19656 and level 40 reads 65520.
    return value & 0xFFFF;
}

// Builds a DeviceController over the real shared shell state, with recording windows around it and
// with sleeping and the final power-off replaced by seams that only take notes.
class Controller : public ShellDevice {
protected:
    void SetUp() override {
        ShellDevice::SetUp();
        // These lists are globals and outlive the fixture, so the previous test's entries have to
        // go first.
        g_sleeps.clear();
        g_offTypeAtPowerOff.clear();
        // The recorders must exist before the first Window() call, which looks its class up in
        // g_recorders.
        for (const WCHAR* name : {kShellRecorder, kVideoPlayerWindowClass, kAudioPlayerWindowClass,
                                  kImageViewerWindowClass}) {
            auto recorder = std::make_unique<RecordingClass>(name);
            recorder->StandIn();
            g_recorders[name] = std::move(recorder);
        }
        // The shared state comes before the controller, which is given a reference to it, and
        // before the shell window handle that is stored in it.
        ASSERT_NE(CreateShellState(), nullptr);
        m_shell = Window(kShellRecorder);
        g_shellState->shellWindow = m_shell;
        g_shellState->modelId = 0;
        m_controller = std::make_unique<DeviceController>(
            S(), ControllerSeams{[](DWORD ms) { g_sleeps.push_back(ms); },
                                 [] { g_offTypeAtPowerOff.push_back(Reg(kPio, u"OffType")); }});
    }
    void TearDown() override {
        // The controller goes first, while the state and the windows it uses still exist. The
        // windows go before their recording classes, and the pump in between empties the queue
        // while the recorders are still there to take messages.
        m_controller.reset();
        for (HWND window : m_windows)
            DestroyWindow(window);
        Pump();
        g_recorders.clear();
        DestroyShellState();
        ShellDevice::TearDown();
    }

    // Creates a window only on request, since whether a player's window exists decides where the
    // controller sends its messages. TearDown destroys what is collected here.
    HWND Window(const WCHAR* className) {
        HWND window = g_recorders.at(className)->Create(u"", 0, 0, 0, 0, 0);
        m_windows.push_back(window);
        return window;
    }
    static void Pump() {
        MSG msg;
        // PeekMessageW doesn't wait, so this ends as soon as the queue is empty. Messages posted
        // to the recorders are not in their logs until this has run.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    static std::vector<Received> At(const WCHAR* className, UINT message) {
        std::vector<Received> found;
        for (const Received& r : ReceivedBy(className))
            if (r.message == message)
                found.push_back(r);
        return found;
    }
    void UseModel(DWORD model) { g_shellState->modelId = model; }
    DeviceController& C() { return *m_controller; }
    NM_ShellState& S() { return *g_shellState; }

    HWND m_shell = nullptr;
    std::vector<HWND> m_windows;
    std::unique_ptr<DeviceController> m_controller;
};

// ---- Stored settings ----------------------------------------------------------------------

TEST_F(Controller, BootAppliesTheStoredSettings) {
    // The off type is stored under SYSTEM and must be copied to the driver's key. "Hold On" and
    // "Sleep" start as 1 and 30, so the zeros expected below show that boot resets them.
    SetReg(kSystem, u"Power Off Type", 2);
    SetReg(kSystem, u"Hold On", 1);
    SetReg(kSystem, u"Sleep", 30);
    SetReg(kSound, u"Button Sound", 0);
    SetReg(kSound, u"SPDIF Output", 1);
    SetReg(kSound, u"Speaker Volume", 13);
    SetReg(kDisplay, u"LCD Contrast", 4);
    C().GetRegistryInfo();
    EXPECT_EQ(Reg(kPio, u"OffType"), 2u);
    EXPECT_EQ(Reg(kSystem, u"Hold On"), 0u);
    EXPECT_EQ(Reg(kSystem, u"Sleep"), 0u);
    EXPECT_EQ(S().buttonSound, 0u);
    EXPECT_EQ(S().buttonSoundPath, u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav");
    EXPECT_EQ(C().Volume()->Level(), 13);
    HardwareReply hw = Hardware();
    EXPECT_EQ(hw.spdif, 1u);
}

TEST_F(Controller, BootRaisesAClockBefore2017ToItsFirstDayKeepingTheTime) {
    struct Case {
        WORD year;
        WORD expectedYear;
        WORD expectedMonth;
    };
    // 2017 is the boundary: June 2016 becomes January 2017, while June 2017 and June 2030 stay.
    // The time of day, 10:20, must survive in every row.
    for (const Case& c :
         {Case{2016, 2017, 1}, Case{1980, 2017, 1}, Case{2017, 2017, 6}, Case{2030, 2030, 6}}) {
        SCOPED_TRACE(c.year);
        SYSTEMTIME set{};
        set.wYear = c.year;
        set.wMonth = 6;
        set.wDay = 15;
        set.wHour = 10;
        set.wMinute = 20;
        ASSERT_TRUE(SetLocalTime(&set));
        C().GetRegistryInfo();
        SYSTEMTIME now{};
        GetLocalTime(&now);
        EXPECT_EQ(now.wYear, c.expectedYear);
        EXPECT_EQ(now.wMonth, c.expectedMonth);
        EXPECT_EQ(now.wHour, 10);
        EXPECT_EQ(now.wMinute, 20);
    }
}

TEST_F(Controller, FontDefaultsByLanguage) {
    struct Case {
        LANGID language;
        std::u16string face;
        DWORD height, width, weight;
    };
    // A LANGID holds the language in its low 10 bits and the sublanguage above them, so 4 | (2 <<
    // 10) is 2052. The three rows for language 4 differ only in the sublanguage and still need
    // different fonts.
    const Case kCases[] = {
        {9 | (1 << 10), u"Tahoma", 14, 6, 400},
        {7, u"Tahoma", 14, 6, 400},
        {13, u"Tahoma", 14, 6, 400},
        {25, u"Tahoma", 14, 6, 400},
        {4 | (1 << 10), u"Tahoma", 14, 0, 400},
        {4 | (2 << 10), u"Tahoma", 14, 0, 700},
        {4 | (3 << 10), u"Arial", 12, 0, 700},
        {17, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 12, 0, 700},
        {18, u"\uAD74\uB9BC", 12, 0, 700},
        {12, u"Arial", 12, 0, 700},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.language);
        FontDefault font = FontForLanguage(c.language);
        EXPECT_EQ(std::u16string(font.face), c.face);
        EXPECT_EQ(font.height, c.height);
        EXPECT_EQ(font.width, c.width);
        EXPECT_EQ(font.weight, c.weight);
    }
}

TEST_F(Controller, FontResetIsAlwaysWrittenAndTheUsersDefaultKept) {
    constexpr WCHAR kReset[] = u"NEMAR\\CONFIG\\FONT\\Reset";
    constexpr WCHAR kDefault[] = u"NEMAR\\CONFIG\\FONT\\Default";
    // Only the face name is given in Default, so one run shows both rules: "Mine" is kept, while
    // the missing height and weight are filled in. The 99 under Reset must be overwritten.
    RegWriteString(HKEY_LOCAL_MACHINE, kDefault, u"FaceName", u"Mine");
    SetReg(kReset, u"Height", 99);
    ApplyFontDefaults();
    FontDefault expected = FontForLanguage(GetSystemDefaultLangID());
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kReset, u"FaceName", u""), expected.face);
    EXPECT_EQ(Reg(kReset, u"Height"), expected.height);
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kDefault, u"FaceName", u""), u"Mine");
    EXPECT_EQ(Reg(kDefault, u"Height"), expected.height);
    EXPECT_EQ(Reg(kDefault, u"Weight"), expected.weight);
}

TEST_F(Controller, StoredBrightnessIsAppliedOnlyWithin1To10) {
    // 0 and 11 lie just outside the accepted range and must not reach the backlight driver at all.
    for (DWORD level : {DWORD{0}, DWORD{11}}) {
        SetReg(kDisplay, u"LCD Brightness", level);
        ClearDriverCalls();
        C().ApplyStoredBrightness();
        EXPECT_FALSE(Called(DriverCalls(), IOCTL_BKL_SET)) << level;
    }
    SetReg(kDisplay, u"LCD Brightness", 10);
    C().ApplyStoredBrightness();
    EXPECT_TRUE(Called(DriverCalls(), IOCTL_BKL_SET));
}

// The argument marks the first look. It reports whether the folder is there; later looks report
// only a difference from the look before.
TEST_F(Controller, ContentFoldersReportAChangeOnlyAfterTheFirstLook) {
    EXPECT_FALSE(C().CheckContentFolders(true)) << "no \\NAND";
    std::filesystem::create_directories(HostPath("\\NAND"));
    EXPECT_TRUE(C().CheckContentFolders(true));
    EXPECT_FALSE(C().CheckContentFolders(false));
    std::filesystem::create_directories(HostPath("\\NAND\\VUZ Game"));
    EXPECT_TRUE(C().CheckContentFolders(false));
    EXPECT_EQ(S().gameFolderPresent, 1u);
    // The game folder was reported by the previous look, so the same state now counts as
    // unchanged.
    EXPECT_FALSE(C().CheckContentFolders(false));
}

// ---- Keys, bindings and the hold switch ---------------------------------------------------

TEST_F(Controller, PlayerKeysGoToTheFirstProgramThatTakesThem) {
    C().Keys().Bind();
    // Only the audio player is up for the first press, so it gets the key. Once the image viewer
    // exists, the same key goes there instead.
    Window(kAudioPlayerWindowClass);
    C().OnKeyEvent(MAIN_CMD_KEY, 6);
    HWND image = Window(kImageViewerWindowClass);
    C().OnKeyEvent(MAIN_CMD_KEY, 6);   // play/pause: the image viewer first
    C().OnKeyEvent(MAIN_CMD_KEY, 7);   // next: not the image viewer
    C().OnKeyEvent(MAIN_CMD_KEY, 11);  // rewind
    C().OnKeyEvent(MAIN_CMD_KEY, 11);  // repeated within 400 ms: dropped
    Pump();
    // Key 6 arrives as control 1, key 7 as 37 and key 11 as 6. The audio player has one of each:
    // its second play/pause went to the image viewer and the repeated rewind was dropped.
    EXPECT_EQ(
        At(kAudioPlayerWindowClass, WM_PLAYER_CONTROL),
        (std::vector<Received>{
            {WM_PLAYER_CONTROL, 1, 0}, {WM_PLAYER_CONTROL, 37, 0}, {WM_PLAYER_CONTROL, 6, 0}}));
    EXPECT_EQ(At(kImageViewerWindowClass, WM_PLAYER_CONTROL),
              (std::vector<Received>{{WM_PLAYER_CONTROL, 1, 0}}));
    (void)image;
}

TEST_F(Controller, HoldSwitchStoresItselfRereadsItsSettingAndTellsEveryone) {
    C().Keys().Bind();
    // The setting is changed in the registry before each switch event, so holdSetting can only
    // follow, first 2 and then 0, if it is read again each time.
    SetReg(kSystem, u"Hold Setting", 2);
    C().OnKeyEvent(MAIN_CMD_KEY_STATE, 8);
    EXPECT_EQ(Reg(kSystem, u"Hold On"), 1u);
    EXPECT_EQ(S().holdSetting, 2u);
    SetReg(kSystem, u"Hold Setting", 0);
    C().OnKeyEvent(MAIN_CMD_KEY_STATE, 0);
    EXPECT_EQ(Reg(kSystem, u"Hold On"), 0u);
    EXPECT_EQ(S().holdSetting, 0u);
    Pump();
    EXPECT_EQ(At(kShellRecorder, WM_HOLD_ON).size(), 1u);
    EXPECT_EQ(At(kShellRecorder, WM_HOLD_OFF).size(), 1u);
}

TEST_F(Controller, VolumeKeysStepTheLevelAndWakeThePanelUnlessTvOutRuns) {
    C().Keys().Bind();
    C().Volume()->ApplyLevel(20, false);
    // The panel is switched off first, so a lit backlight after the key proves that the key woke
    // it.
    NM_SetLCDOff();
    C().OnKeyEvent(MAIN_CMD_KEY_STATE, 3);
    EXPECT_EQ(C().Volume()->Level(), 21);
    EXPECT_TRUE(Hardware().backlightOn);
    EXPECT_EQ(S().volumeKeyActive, 0);
    // State 3 steps up and state 4 down: 20 goes to 21, then two steps down give 19.
    C().OnKeyEvent(MAIN_CMD_KEY_STATE, 4);
    C().OnKeyEvent(MAIN_CMD_KEY_STATE, 4);
    EXPECT_EQ(C().Volume()->Level(), 19);

    NM_SetLCDOff();
    // With TV-out running the same key must leave the panel dark.
    S().tvOutOn = 1;
    C().OnKeyEvent(MAIN_CMD_KEY_STATE, 3);
    EXPECT_FALSE(Hardware().backlightOn);
}

// ---- TV-out and HDMI ----------------------------------------------------------------------

TEST_F(Controller, CompositeHandshakeDarkensThePanelStartsOnTheSecondMessageAndComesBack) {
    struct Case {
        int mode;
        DWORD height;
    };
    // Mode 0 needs 480 lines and mode 1 needs 576. The panel itself has 480, so only the second
    // row shows that the display mode really changes and comes back.
    for (const Case& c : {Case{0, 480}, Case{1, 576}}) {
        SCOPED_TRACE(c.mode);
        ClearReceived();
        Window(kVideoPlayerWindowClass);
        C().Volume()->ApplyLevel(12, false);

        // The first message only prepares: the request is noted, the panel goes dark and the
        // display mode is set, but the TV signal stays off.
        C().OnTVOutOnOff(1, c.mode);
        EXPECT_EQ(S().tvOutRequested, 1);
        EXPECT_EQ(S().tvOutOn, 0);
        EXPECT_FALSE(Hardware().backlightOn);
        EXPECT_EQ(CurrentDisplayHeight(), c.height);
        // The wave output goes to 40 * 1638 while the composite output is being prepared, whatever
        // the level was; the way back restores 12 * 1638.
        EXPECT_EQ(WaveOutLevel(), 65520u);
        EXPECT_FALSE(Hardware().tvStarted);

        // The second message starts the signal. The mode was fixed by the first one, so the 0
        // passed here changes nothing even in the 576-line row.
        C().OnTVOutOnOff(2, 0);
        EXPECT_EQ(S().tvOutOn, 1);
        EXPECT_TRUE(Hardware().tvStarted);

        C().OnTVOutOnOff(0, 0);
        Pump();
        EXPECT_EQ(S().tvOutOn, 0);
        EXPECT_EQ(S().tvOutRequested, 0);
        EXPECT_EQ(S().avCableSeen, 0);
        EXPECT_FALSE(Hardware().tvStarted);
        EXPECT_TRUE(Hardware().backlightOn);
        EXPECT_EQ(CurrentDisplayHeight(), 480u);
        EXPECT_EQ(WaveOutLevel(), 12u * 1638);
        // Windows from both passes live until TearDown and share one log, so exactly three
        // messages also means that only one window was told.
        EXPECT_EQ(At(kVideoPlayerWindowClass, WM_TVOUT_ONOFF),
                  (std::vector<Received>{
                      {WM_TVOUT_ONOFF, 0, 0}, {WM_TVOUT_ONOFF, 0, 1}, {WM_TVOUT_ONOFF, 0, 2}}));
    }
}

TEST_F(Controller, HdmiStartsAtOnceAndWritesItsStatusOnTheNewerDriverModels) {
    UseModel(kModelTvVariantB);
    constexpr WCHAR kStatus[] = u"Drivers\\Display\\Oriel\\CONFIG";
    // Mode 3 is 1280x720 and needs no second message: one call both requests the output and starts
    // it.
    C().OnTVOutOnOff(1, 3);
    EXPECT_EQ(S().tvOutOn, 1);
    EXPECT_EQ(S().hdmiCableSeen, 1);
    EXPECT_EQ(Reg(kStatus, u"HDMISet"), 1u);
    EXPECT_EQ(Reg(kStatus, u"HDMIWidth"), 1280u);
    EXPECT_EQ(Reg(kStatus, u"HDMIHeight"), 720u);
    EXPECT_EQ(CurrentDisplayHeight(), 480u) << "only 720x480 changes the display mode";

    C().OnTVOutOnOff(0, 0);
    EXPECT_EQ(S().tvOutOn, 0);
    // The status values must be cleared on the way back, or the registry would still describe a
    // running output.
    EXPECT_EQ(Reg(kStatus, u"HDMISet"), 0u);
    EXPECT_EQ(Reg(kStatus, u"HDMIWidth"), 0u);
    EXPECT_FALSE(Hardware().hdmiStarted);
    EXPECT_TRUE(Hardware().backlightOn);
}

TEST_F(Controller, HdmiAt720x480SwitchesTheDisplayModeBothWays) {
    // Mode 2 has the panel's own height, so only the width tells the modes apart: 800 becomes 720
    // and then 800 again.
    C().OnTVOutOnOff(1, 2);
    EXPECT_EQ(CurrentDisplayHeight(), 480u);
    DEVMODEW mode{};
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    EXPECT_EQ(mode.dmPelsWidth, 720u);
    C().OnTVOutOnOff(0, 0);
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    EXPECT_EQ(mode.dmPelsWidth, 800u);
}

TEST_F(Controller, TvOutRequestsThatDoNothing) {
    struct Case {
        const char* name;
        DWORD model;
        int on;
        int mode;
    };
    const Case kCases[] = {
        {"signal without a request", 0, 2, 0},
        {"back to the panel while it is the panel", 0, 0, 0},
        {"an unknown mode", 0, 1, 9},
        {"a negative mode", 0, 1, -1},
        {"the model without TV-out", kModelK6, 1, 0},
    };
    // The player has to exist here; otherwise an empty log would only mean that there was nobody
    // to tell.
    Window(kVideoPlayerWindowClass);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        UseModel(c.model);
        ClearReceived();
        ClearDriverCalls();
        C().OnTVOutOnOff(c.on, c.mode);
        // Without the pump a wrongly posted message would still sit in the queue and the check for
        // an empty log would miss it.
        Pump();
        EXPECT_TRUE(DriverCalls().empty());
        EXPECT_TRUE(At(kVideoPlayerWindowClass, WM_TVOUT_ONOFF).empty());
        EXPECT_EQ(S().tvOutRequested, 0);
        EXPECT_EQ(S().tvOutOn, 0);
        EXPECT_TRUE(Hardware().backlightOn);
    }
}

TEST_F(Controller, ACompositeRequestWhoseSignalNeverStartedStillGivesThePanelBack) {
    C().OnTVOutOnOff(1, 0);
    EXPECT_FALSE(Hardware().backlightOn);
    // tvOutOn is still 0 at this point, so the way back must depend on the request and not on a
    // running signal.
    C().OnTVOutOnOff(0, 0);
    EXPECT_TRUE(Hardware().backlightOn);
    EXPECT_EQ(S().tvOutRequested, 0);
    EXPECT_EQ(CurrentDisplayHeight(), 480u);
}

TEST_F(Controller, TheJackPluggedDuringTvOutChoosesTheOutputOnTheWayBack) {
    C().Volume()->RestoreVolume();
    // The earphones get a level of their own, 30, so the check can tell it from the one used
    // before. It has to reach the wave output too, as 30 * 1638 = 49140.
    S().volumeState.earphoneVolume = 30;
    C().OnTVOutOnOff(1, 2);
    S().earphoneAttached = 1;  // as the device-watch thread notes it
    C().OnTVOutOnOff(0, 0);
    EXPECT_EQ(C().Volume()->OutputPath(), 2);
    EXPECT_EQ(C().Volume()->Level(), 30);
    EXPECT_EQ(WaveOutLevel(), 30u * 1638);
}

// ---- Power-off and suspend ----------------------------------------------------------------

TEST_F(Controller, PowerOffOrSuspendByTheStoredTypeOrTheChoice) {
    struct Case {
        const char* name;
        DWORD stored;
        int choice;
        DWORD typeUsed;
        DWORD storedAfter;
        BYTE powerOffByKey;
    };
    // Choice 0 means that nothing was chosen, 1 is power off and 2 is suspend. In the third row
    // the power goes with type 2 and the stored 1 is put back after the resume. In the fourth row
    // the 1 written for the power-off stays, and the stored 2 is not restored.
    const Case kCases[] = {
        {"stored power off", 1, 0, 1, 1, 0},
        {"stored suspend", 2, 0, 2, 2, 0},
        {"suspend chosen over a stored power off, then written back", 1, 2, 2, 1, 1},
        {"power off chosen over a stored suspend", 2, 1, 1, 1, 1},
        {"an unknown stored type powers off and is put right", 7, 0, 1, 1, 0},
        {"an unknown choice uses the stored type", 2, 9, 2, 2, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The rows share one shell state, so everything that a power-off leaves behind is reset
        // before the next one.
        g_offTypeAtPowerOff.clear();
        S().powerKeyHeld = 0;
        S().powerOffByKey = 0;
        SetReg(kPio, u"OffType", c.stored);
        SetReg(kSystem, u"Sleep", 15);
        C().OnPowerOff(c.choice);
        // The power must go exactly once per request. The assertion also guards the index on the
        // next line.
        ASSERT_EQ(g_offTypeAtPowerOff.size(), 1u);
        EXPECT_EQ(g_offTypeAtPowerOff[0], c.typeUsed);
        EXPECT_EQ(Reg(kPio, u"OffType"), c.storedAfter);
        EXPECT_EQ(Reg(kSystem, u"Sleep"), 0u);
        if (c.typeUsed == 2) {
            // Resumed: the power-off state is cleared again and the threads run.
            EXPECT_EQ(S().powerKeyHeld, 0);
            EXPECT_EQ(S().powerOffByKey, 0);
            EXPECT_TRUE(C().Watcher().DeviceWatchRunning());
        } else {
            // The seam returns where a real device would be off, so the state still shows what was
            // set on the way down.
            EXPECT_EQ(S().powerKeyHeld, 1);
            EXPECT_EQ(S().powerOffByKey, c.powerOffByKey);
        }
        // A resume starts the watcher threads again. They are stopped here so that none runs on
        // into the next row.
        C().Watcher().Stop(5000);
    }
}

TEST_F(Controller, PowerOffSwitchesTheAmplifierOffAndDarkensThePanelFirst) {
    SetReg(kPio, u"OffType", 1);
    SetReg(kDisplay, u"LCD Brightness", 6);
    ClearDriverCalls();
    C().OnPowerOff(0);
    std::vector<nemar::devices::DriverCall> calls = DriverCalls();
    ASSERT_TRUE(Called(calls, IOCTL_SPK_POWEROFF));
    for (const auto& call : calls) {
        if (call.code == IOCTL_SPK_POWEROFF) {
            // Off is a DWORD of 0, seen by the driver as four zero bytes.
            EXPECT_EQ(call.input, (std::vector<BYTE>{0, 0, 0, 0}));
        }
    }
    EXPECT_FALSE(Hardware().backlightOn);
    EXPECT_EQ(Reg(u"Drivers\\Builtin\\Backlight", u"LCDIClk"), 0u);
    // 1.5 s of the power-off picture, then 2 s for the amplifier.
    EXPECT_EQ(g_sleeps, (std::vector<DWORD>{1500, 2000}));
}

TEST_F(Controller, SuspendWaitsForTheKeysOnlySoLong) {
    SetReg(kPio, u"OffType", 2);
    C().OnPowerOff(0);  // nobody notes the release
    int looks = static_cast<int>(std::count(g_sleeps.begin(), g_sleeps.end(), DWORD{200}));
    // The wait for the keys looks every 200 ms and gives up after 50 looks, so a release that is
    // never noted delays the suspend by 10 seconds and no more.
    EXPECT_EQ(looks, 50);
    C().Watcher().Stop(5000);

    g_sleeps.clear();
    C().OnPowerOff(2);  // chosen on the power-off screen: no wait
    EXPECT_EQ(std::count(g_sleeps.begin(), g_sleeps.end(), DWORD{200}), 0);
    C().Watcher().Stop(5000);
}

TEST_F(Controller, ASuspendWhileACompositeRequestWaitsForItsSignalWakesOnThePanel) {
    C().OnTVOutOnOff(1, 1);  // PAL asked for; the signal never starts
    ASSERT_EQ(S().tvOutRequested, 1);
    ASSERT_EQ(CurrentDisplayHeight(), 576u);
    SetReg(kPio, u"OffType", 2);
    C().OnPowerOff(0);
    // The suspend has to drop the open request and bring the display back from 576 to 480 lines,
    // or the device would wake with a dark panel in the TV's mode.
    EXPECT_EQ(S().tvOutRequested, 0);
    EXPECT_EQ(CurrentDisplayHeight(), 480u);
    EXPECT_TRUE(Hardware().backlightOn);
    C().Watcher().Stop(5000);
}

TEST_F(Controller, SuspendStopsTheDeviceWatchAndClearsTheRunningFlagsAndHolds) {
    C().StartWatchers();
    // Checked first, because the later "not running" would prove nothing about a watch that had
    // never started.
    ASSERT_TRUE(C().Watcher().DeviceWatchRunning());
    *S().RunningFlag(kProgramAudio) = 1;
    NM_ShellState::AddHold(S().lcdHolders, kProgramAudio);
    S().acOnline = 1;
    // The keys are marked as released in advance, the note that nobody makes in the test before
    // last.
    S().keysReleased = 1;
    C().Power().PrepareSuspend(false);
    EXPECT_FALSE(C().Watcher().DeviceWatchRunning());
    EXPECT_FALSE(S().IsRunning(kProgramAudio));
    EXPECT_TRUE(S().lcdHolders.empty());
    EXPECT_EQ(S().acOnline, 0);
}

TEST_F(Controller, CriticalBatteryPausesThePlayerAndPowersOffForGood) {
    Window(kAudioPlayerWindowClass);
    SetReg(kPio, u"OffType", 2);
    // A low battery alone must do nothing: no message to the player, and the stored suspend stays.
    C().OnBatteryState(40, BATTERY_FLAG_LOW);
    Pump();
    EXPECT_TRUE(ReceivedBy(kAudioPlayerWindowClass).empty());
    EXPECT_EQ(Reg(kPio, u"OffType"), 2u);

    C().OnBatteryState(3, BATTERY_FLAG_CRITICAL);
    Pump();
    EXPECT_EQ(At(kAudioPlayerWindowClass, WM_PLAYER_CONTROL),
              (std::vector<Received>{{WM_PLAYER_CONTROL, 300, 0}}));
    // The stored suspend is replaced by power off, so the key 16 command that the shell receives
    // can't end in a suspend on an empty battery.
    EXPECT_EQ(Reg(kPio, u"OffType"), 1u);
    EXPECT_EQ(At(kShellRecorder, WM_MAIN_COMMAND),
              (std::vector<Received>{{WM_MAIN_COMMAND, MAIN_CMD_KEY, 16}}));
}

// ---- Alarm --------------------------------------------------------------------------------

TEST_F(Controller, AlarmRingMinutesClampAnIndexBeyondTheTable) {
    // Index 6 is the last entry, 120 minutes. 7 is the first one beyond it, and 0xFFFFFFFF shows
    // that the index is compared as unsigned.
    const DWORD kCases[][2] = {{0, 0},   {1, 20},   {3, 60},          {6, 120},
                               {7, 120}, {99, 120}, {0xFFFFFFFF, 120}};
    for (const auto& c : kCases)
        EXPECT_EQ(AlarmRingMinutes(c[0]), c[1]) << c[0];
}

TEST_F(Controller, AlarmRunsOnlyWhenItWokeTheDeviceAndUnmutesToItsVolume) {
    SetReg(kSystem, u"Alarm Volume", 33);
    // Starting muted at level 5 makes both effects visible: the sound comes back, and the level
    // becomes the alarm's 33.
    C().Volume()->SetMuteAndLevel(true, 5);
    S().bootMode = 1;
    C().RunAlarmApp();
    EXPECT_TRUE(C().Volume()->Muted());

    // Boot modes 3 and 4 mark an alarm start and turn into 1 and 2 when it is handled. Under
    // TV-out the mark is used up as well, although the alarm doesn't sound, so the same start
    // can't ring later.
    S().bootMode = 3;
    S().tvOutOn = 1;
    C().RunAlarmApp();
    EXPECT_EQ(S().bootMode, 1);
    EXPECT_TRUE(C().Volume()->Muted()) << "not while TV-out runs";

    S().tvOutOn = 0;
    S().bootMode = 4;
    C().RunAlarmApp();
    EXPECT_EQ(S().bootMode, 2);
    EXPECT_FALSE(C().Volume()->Muted());
    EXPECT_EQ(C().Volume()->Level(), 33);
}

// ---- Watcher threads ----------------------------------------------------------------------

TEST_F(Controller, TheDeviceWatchReportsKeysAndCablesToTheShellWindowAndStops) {
    C().StartWatchers();
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_VOLUP, 150), 0u);
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_EARPHONE, 1), 0u);
    // The watcher works on its own thread, so the test polls. The whole log is searched each time,
    // which makes the order of the two reports irrelevant.
    EXPECT_TRUE(Eventually([] {
        // The reports reach the recorder only when this thread, which owns the shell window,
        // handles its messages.
        Pump();
        bool key = false;
        bool jack = false;
        for (const Received& r : ReceivedBy(kShellRecorder)) {
            key |= r == Received{WM_MAIN_COMMAND, MAIN_CMD_KEY_STATE, 3};
            jack |= r == Received{WM_AUDIO_OUTPUT, 2, 0};
        }
        return key && jack;
    }));
    C().StopWatchers();
    EXPECT_FALSE(C().Watcher().DeviceWatchRunning());
    EXPECT_FALSE(C().Watcher().PowerNotifyRunning());
}

// A driver call that does not return until the test lets it go.
class HeldCall {
public:
    // The gate is shared with the handlers, so a thread still leaving the call finds its lock and
    // condition alive even if this object has gone.
    HeldCall() : m_gate(std::make_shared<Gate>()) {}
    ~HeldCall() { Release(); }  // never leave a thread held in a fake that goes away

    // The handler: waits to be let go, then answers `answer` (cut to the caller's buffer).
    nemar::devices::RecordingDriver::Handler Handler(std::vector<BYTE> answer) {
        return [gate = m_gate, answer](const std::vector<BYTE>&, std::vector<BYTE>& out) {
            std::unique_lock<std::mutex> guard(gate->lock);
            // Set under the lock, so WaitEntered can't miss it. The wait below gives the lock up,
            // which lets Release take it while the call is held.
            gate->entered = true;
            gate->changed.notify_all();
            // The condition covers a release that comes before the wait. As the flag is never set
            // back, later calls pass straight through.
            gate->changed.wait(guard, [&] { return gate->released; });
            std::fill(out.begin(), out.end(), 0);
            // A short answer leaves the rest of the caller's buffer zero, and a long one is cut.
            // Three bytes for an eight-byte buffer give those three and five zeros.
            std::copy_n(answer.begin(), std::min(answer.size(), out.size()), out.begin());
            return DWORD{0};
        };
    }
    // Returns false when no thread has entered the call in time, so a test fails instead of
    // hanging.
    bool WaitEntered() {
        std::unique_lock<std::mutex> guard(m_gate->lock);
        return m_gate->changed.wait_for(guard,
                                        std::chrono::milliseconds(nemar::testing::kLongWaitMs),
                                        [&] { return m_gate->entered; });
    }
    // Opens the gate for good. It may be called again, as the destructor does after a test has
    // already let the call go.
    void Release() {
        std::lock_guard<std::mutex> guard(m_gate->lock);
        m_gate->released = true;
        m_gate->changed.notify_all();
    }

private:
    // The lock guards both flags, and the one condition serves both directions: the test waits for
    // "entered", the driver call for "released".
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    std::shared_ptr<Gate> m_gate;
};

TEST_F(Controller, AWatcherHeldInTheKeyDriverPastTheStopsBoundNeverReachesTheGoneController) {
    HeldCall held;
    nemar::devices::ScopedDriverFake keys(u"BTN1:");
    // Once let go, the read reports the earphone plugged and the hold switch locked: events
    // the thread would hand to the shell if it still could.
    keys->SetHandler(IOCTL_BUTTON_READ,
                     held.Handler({KEYCODE_NONE, 0, KEYSTATUS_EARPHONE | KEYSTATUS_HOLD}));
    C().StartWatchers();
    ASSERT_TRUE(held.WaitEntered());

    // The thread can't leave the driver within 100 ms, so Stop reports false. It still has to give
    // the thread up, which is why the watch no longer counts as running.
    EXPECT_FALSE(C().Watcher().Stop(100));
    EXPECT_FALSE(C().Watcher().DeviceWatchRunning());
    // The order is the point of the test: the controller is destroyed while the thread is inside
    // the driver, and only then does the read return with its events.
    m_controller.reset();
    held.Release();
    // LiveThreads also counts threads that were let go, so 0 means that the held one has really
    // ended and can't post anything after the checks.
    EXPECT_TRUE(Eventually([] { return DeviceWatcher::LiveThreads() == 0; }));
    Pump();
    EXPECT_TRUE(At(kShellRecorder, WM_AUDIO_OUTPUT).empty());
    EXPECT_TRUE(At(kShellRecorder, WM_MAIN_COMMAND).empty());
}

TEST_F(Controller, AStopIsBoundedWhileTheWatcherWaitsOnTheUsbClientInTheMiddleOfItsStep) {
    HeldCall held;
    nemar::devices::ScopedDriverFake ufn(u"UFN1:");
    // Once let go, the driver names the storage client: an attach the shell must not hear of.
    std::vector<BYTE> client(756, 0);
    const std::u16string name = u"Mass_Storage_Class";
    // The name is copied as 16-bit characters: 18 of them take 36 bytes, and the zeros already in
    // the buffer end the string.
    std::memcpy(client.data(), name.data(), name.size() * 2);
    ufn->SetHandler(IOCTL_UFN_GET_CURRENT_CLIENT, held.Handler(client));
    // The cable is plugged before the watcher starts, so the watcher finds it and asks the USB
    // driver for its client, where the call is held.
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
    C().StartWatchers();
    ASSERT_TRUE(held.WaitEntered());

    DWORD start = GetTickCount();
    EXPECT_FALSE(C().Watcher().Stop(100));
    // The bound is well above the 100 ms asked for, to allow for a busy machine. The unsigned
    // difference stays right even if the tick counter wraps in between.
    EXPECT_LT(GetTickCount() - start, 2000u);
    m_controller.reset();
    held.Release();
    EXPECT_TRUE(Eventually([] { return DeviceWatcher::LiveThreads() == 0; }));
    Pump();
    EXPECT_TRUE(At(kShellRecorder, WM_USB_NOTIFY).empty());
}

TEST_F(Controller, AWatcherLetGoAtSuspendIsReplacedAtResume) {
    HeldCall held;
    nemar::devices::ScopedDriverFake keys(u"BTN1:");
    // The empty answer gives a buffer of zeros once the read is let go; this test is about the
    // threads and not about what they report.
    keys->SetHandler(IOCTL_BUTTON_READ, held.Handler({}));
    C().StartWatchers();
    ASSERT_TRUE(held.WaitEntered());
    // Only the device watch is stopped here. The power notification thread keeps running, which
    // matters for the count below.
    EXPECT_FALSE(C().Watcher().StopDeviceWatch(100));
    EXPECT_FALSE(C().Watcher().DeviceWatchRunning());
    // The held thread is still in the driver; a new one starts beside it and takes over.
    C().Watcher().Start();
    EXPECT_TRUE(C().Watcher().DeviceWatchRunning());
    held.Release();
    // Up to three threads exist while the old one is held. Two remain after it ends: the new
    // device watch and the power notification thread.
    EXPECT_TRUE(Eventually([] { return DeviceWatcher::LiveThreads() == 2; }));
    // The held thread is no longer the watcher's concern, so this stop can succeed within its
    // bound.
    EXPECT_TRUE(C().Watcher().Stop(5000));
    // A thread that was let go is not joined: it ends on its own, a little later under load.
    EXPECT_TRUE(Eventually([] { return DeviceWatcher::LiveThreads() == 0; }));
}

TEST_F(Controller, UserIdleNotificationsAreRecognisedWithinWhatWasRead) {
    // Builds a notification: three DWORDs, the last being the name's length in bytes, then the
    // 16-bit name and a zero character. The length is passed separately so that a case can claim
    // one that doesn't match the name.
    auto message = [](std::u16string name, DWORD lengthBytes) {
        std::vector<BYTE> bytes(12 + name.size() * 2 + 2, 0);
        DWORD header[3] = {1, 0, lengthBytes};
        std::memcpy(bytes.data(), header, 12);
        std::memcpy(bytes.data() + 12, name.data(), name.size() * 2);
        return bytes;
    };
    struct Case {
        std::u16string name;
        int lengthExtra;
        bool idle;
    };
    // "useridle" takes 16 bytes. A length of 18 counts the final zero and 16 leaves it out, and
    // both are accepted in either letter case. With -4 the length is 12, which covers only
    // "userid".
    const Case kCases[] = {{u"useridle", 2, true},
                           {u"UserIdle", 0, true},
                           {u"on", 2, false},
                           {u"useridlex", 2, false},
                           {u"useridle", -4, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        std::vector<BYTE> bytes = message(
            c.name, static_cast<DWORD>(static_cast<int>(c.name.size() * 2) + c.lengthExtra));
        EXPECT_EQ(IsUserIdleNotification(bytes.data(), static_cast<DWORD>(bytes.size())), c.idle);
    }
    // The header claims 18 bytes of name, but only 14 bytes in all were read: the 12 of the header
    // and one character. The claimed length must not be believed beyond that, although the full
    // name does follow in memory.
    std::vector<BYTE> tooShort = message(u"useridle", 18);
    EXPECT_FALSE(IsUserIdleNotification(tooShort.data(), 14));
}

}  // namespace
}  // namespace shelltest
