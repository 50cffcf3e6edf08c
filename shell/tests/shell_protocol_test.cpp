// The shell window's protocol, with the test process as the shell: programs announcing
// themselves, the menu relay, the menu command road, files handed over by WM_COPYDATA and the
// private open-file message.
#include "in_process_shell.h"

#include "programs/open_file.h"
#include "programs/program_table.h"
#include "shell_messages.h"
#include "shell_window.h"

#include "device/registry_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace shelltest {
namespace {

#define NA u"\\Program Files\\NemarApp\\"

class ShellProtocol : public InProcessShell {
protected:
    // SendMessageW returns once the window procedure has answered, but messages that procedure
    // posted are still queued. Pumping here lets their effects happen before the caller checks
    // them. The value returned is the answer to the sent message, not to anything pumped
    // afterwards.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
        LRESULT result = SendMessageW(m_window, message, wParam, lParam);
        Pump();
        return result;
    }
};

TEST_F(ShellProtocol, ProgramsAnnouncingThemselvesKeepTheirRunningFlags) {
    Send(WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramAudio);
    Send(WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramVideo);
    EXPECT_TRUE(g_shellState->IsRunning(kProgramAudio));
    EXPECT_TRUE(g_shellState->IsRunning(kProgramVideo));
    Send(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramAudio);
    EXPECT_FALSE(g_shellState->IsRunning(kProgramAudio));
    EXPECT_TRUE(g_shellState->IsRunning(kProgramVideo));

    // Comparing the whole set of flags, not one flag, shows that an unknown id also leaves the
    // flags of other programs untouched.
    auto flagsBefore = g_shellState->runningFlags;
    Send(WM_MAIN_COMMAND, MAIN_CMD_APP_START, 4);  // not a program the shell knows
    EXPECT_EQ(g_shellState->runningFlags, flagsBefore);
}

TEST_F(ShellProtocol, OutsideProgramsTakeTheBusyPopupDown) {
    struct Case {
        DWORD id;
        int hides;
        bool flag;
    };
    // Taking the popup down and keeping a running flag are independent: 32 and 47 do both, 42 and
    // 63 only hide, 3 only sets its flag, and 12 does neither.
    const Case kCases[] = {{32, 1, true}, {47, 1, true}, {42, 1, false}, {63, 1, false},
                           {3, 0, true},  {12, 0, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        // The counters are cleared for each case. Otherwise the second case would see two hides,
        // its own and that of id 32.
        s_calls = {};
        Send(WM_MAIN_COMMAND, MAIN_CMD_APP_START, c.id);
        EXPECT_EQ(s_calls.waitHidden, c.hides);
        EXPECT_EQ(g_shellState->IsRunning(c.id), c.flag);
    }
}

TEST_F(ShellProtocol, PartnerStudyProgramIsAnnouncedToTheAudioPlayer) {
    ASSERT_NE(StartStandin(NA u"tunora.exe", kAudioPlayerWindowClass, nullptr), nullptr);
    Send(WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramPartnerStudy);
    Send(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramPartnerStudy);
    // The two lines are searched for as one string, so the end must follow the start directly in
    // the log, both with the partner program's id.
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(MAIN_CMD_APP_START, kProgramPartnerStudy) +
                                          MessageLine(MAIN_CMD_APP_END, kProgramPartnerStudy)))
        << StandinLog("tunora.exe");
}

TEST_F(ShellProtocol, MenuRelaySendsPauseAndResumeAndPostsTheRest) {
    ASSERT_NE(StartStandin(NA u"portalfx.exe", nullptr, kMenuWindowName), nullptr);
    // The message number is only known at run time, so the expected log lines are built from it.
    std::string mainToFlash = std::to_string(ShellMessages().mainToFlash);
    Send(WM_MAIN_COMMAND, MAIN_CMD_MENU_FOCUS, 1);
    // Sent: it has arrived by the time the relay returns.
    EXPECT_NE(StandinLog("portalfx.exe").find("message " + mainToFlash + " 5 0\n"),
              std::string::npos);
    // Focus 0 must arrive as "6 0" and the content change as "1 7", its lParam passed on
    // unchanged. The joined string also fixes their order. These are awaited, unlike the "5 0"
    // above.
    Send(WM_MAIN_COMMAND, MAIN_CMD_MENU_FOCUS, 0);
    Send(WM_TO_MENU, kMovieContentChanged, 7);
    EXPECT_TRUE(WaitForLog("portalfx.exe", "message " + mainToFlash + " 6 0\nmessage " +
                                               mainToFlash + " 1 7\n"))
        << StandinLog("portalfx.exe");
}

TEST_F(ShellProtocol, BurstOfMenuTapsRunsOneCommand) {
    InstallStandin(NA u"tunora.exe");
    UINT flashToMain = ShellMessages().flashToMain;
    // Posting puts all three taps in the queue before the shell handles the first. With Send, each
    // tap would be handled completely before the next one existed, and there would be no burst.
    for (int tap = 0; tap < 3; ++tap)
        PostMessageW(m_window, flashToMain, 1, 0);
    Pump();
    ASSERT_NE(WaitForWindow(kAudioPlayerWindowClass, nullptr), nullptr);
    EXPECT_EQ(CountPrograms(u"tunora.exe"), 1);
    std::string log = StandinLog("tunora.exe");
    // Equal first and last positions mean that the log holds no second start line.
    EXPECT_EQ(log.find("start "), log.rfind("start "));
}

TEST_F(ShellProtocol, LockedMenuRunsNothingButStillQuits) {
    InstallStandin(NA u"tunora.exe");
    // Command 1 starts the audio player when the menu is not locked, as the burst test shows, so
    // the count of zero below is due to the lock.
    g_shellState->menuLocked = 1;
    Send(ShellMessages().flashToMain, 1, 0);
    EXPECT_EQ(CountPrograms(u"tunora.exe"), 0);
    Send(ShellMessages().flashToMain, kMenuCommandQuit, 0);
    EXPECT_EQ(Received(WM_CLOSE).size(), 1u);
}

TEST_F(ShellProtocol, FileOfASecondStartReachesTheStartingPlayer) {
    InstallStandin(NA u"tunora.exe");
    // The initialiser fills the rest of the array with zeros, and the full block size is sent
    // however short the path is.
    WCHAR block[kOpenFileBlockChars] = u"\\NAND\\Music\\a b.mp3";
    COPYDATASTRUCT copyData{COPYDATA_OPEN_FILE, kOpenFileBlockBytes, block};
    EXPECT_EQ(Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copyData)), 1);
    // The path contains a blank, so it has to reach the player inside quotes to remain one
    // argument.
    EXPECT_TRUE(WaitForLog("tunora.exe", "start /AUTOPLAY /FN:\"\\NAND\\Music\\a b.mp3\"\n"))
        << StandinLog("tunora.exe");
}

// The forged values include null, small numbers and the address of a live object. The last one is
// readable memory, so the refusal cannot depend on a bad pointer.
TEST_F(ShellProtocol, OpenFileMessagesOfOtherProgramsAreNotOurs) {
    InstallStandin(NA u"tunora.exe");
    // A post from elsewhere carries no copy the shell made: whatever its lParam, nothing is
    // read, freed or started.
    for (LPARAM forged : {LPARAM{0}, LPARAM{1}, LPARAM{12345}, reinterpret_cast<LPARAM>(this)})
        Send(WM_OPEN_FILE, 0, forged);
    EXPECT_EQ(CountPrograms(u"tunora.exe"), 0);

    COPYDATASTRUCT otherData{1234, 4, const_cast<char16_t*>(u"ab")};
    EXPECT_EQ(Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&otherData)), 0);
    // The four are the forged messages themselves. The WM_COPYDATA with the foreign number was
    // answered with 0 and added no further open-file message.
    EXPECT_TRUE(Received(WM_OPEN_FILE).size() == 4u);
}

TEST_F(ShellProtocol, CopyDataPathsAreBoundedTerminatedAndUnquoted) {
    struct Case {
        std::u16string data;  // the bytes sent, terminator included when wanted
        std::optional<std::u16string> path;
    };
    // The limit is 259 characters, which with a terminator makes 260 characters or 520 bytes. Both
    // sides of that limit are tried with and without the terminator.
    std::u16string longest(259, u'a');
    std::u16string tooLong(260, u'a');
    // In the first case the explicit length 16 keeps the embedded terminator and the text behind
    // it: 11 path characters, the zero and 4 of junk. Only the part before the zero may come back.
    // 260 letters without a terminator take the same 520 bytes as the longest valid path with one,
    // so size alone does not decide.
    const Case kCases[] = {
        {std::u16string(u"\\NAND\\a.mp3\0junk", 16), u"\\NAND\\a.mp3"},
        {u"\\NAND\\a.mp3", u"\\NAND\\a.mp3"},  // no terminator: bounded by the size
        {longest + u'\0', longest},
        {longest, longest},
        {tooLong, std::nullopt},
        {tooLong + u'\0', std::nullopt},
        {u"\\NAND\\a\".mp3", std::nullopt},  // a quote would end the command line's path
        {std::u16string(1, u'\0'), std::nullopt},
        {u"", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.data.size());
        COPYDATASTRUCT copyData{COPYDATA_OPEN_FILE,
                                static_cast<DWORD>(c.data.size() * sizeof(WCHAR)),
                                const_cast<char16_t*>(c.data.data())};
        EXPECT_EQ(CopyDataPath(&copyData), c.path);
    }
    EXPECT_EQ(CopyDataPath(nullptr), std::nullopt);
    // Five bytes hold two whole characters and half of a third. The odd byte is dropped, which
    // leaves "ab".
    COPYDATASTRUCT oddSize{COPYDATA_OPEN_FILE, 5, const_cast<char16_t*>(u"ab")};
    EXPECT_EQ(CopyDataPath(&oddSize), std::u16string(u"ab"));
}

TEST_F(ShellProtocol, HoldTimerRequestedTwiceKeepsRunningAnotherPeriod) {
    // An lParam of 0 asks for the timer and 1 stops it. The first request answers 0, while a
    // request during a running period answers 1 and only marks the timer as rearmed.
    EXPECT_EQ(Send(WM_MAIN_COMMAND, MAIN_CMD_HOLD_TIMER, 0), 0);
    EXPECT_EQ(g_shellState->holdTimerRunning, 1);
    EXPECT_EQ(Send(WM_MAIN_COMMAND, MAIN_CMD_HOLD_TIMER, 0), 1);
    EXPECT_EQ(g_shellState->holdTimerRearmed, 1);
    EXPECT_EQ(Send(WM_MAIN_COMMAND, MAIN_CMD_HOLD_TIMER, 1), 0);
    EXPECT_EQ(g_shellState->holdTimerRunning, 0);

    g_shellState->modelId = kModelK6;  // ignores the hold timer
    // The answer 0 is also what a successful first request gives, so the running flag is what
    // shows that this model ignored it.
    EXPECT_EQ(Send(WM_MAIN_COMMAND, MAIN_CMD_HOLD_TIMER, 0), 0);
    EXPECT_EQ(g_shellState->holdTimerRunning, 0);
}

TEST_F(ShellProtocol, BrightnessOutsideItsLevelsChangesNothing) {
    struct Case {
        WPARAM level;
        LPARAM target;
        DWORD model;
        const char16_t* value;  // the value written, or null
    };
    // Target 0 writes the normal level and target 1 the 3D level, the latter only when the model
    // has the 3D panel bit. Levels 0 and 11 and target 2 are refused.
    const Case kCases[] = {
        {0, 0, 4119, nullptr},
        {11, 0, 4119, nullptr},
        {5, 1, 4119, nullptr},  // no 3D panel
        {5, 2, 4119, nullptr},
        {7, 0, 4119, u"LCD Brightness"},
        {4, 1, 4119 | kModel3DPanel, u"LCD Brightness 3D"},
    };
    UINT changeBrightness = ShellMessages().changeBrightness;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        // 99 is not among the levels sent, so a value that is still 99 was not written. Both
        // values are reset for every case because an earlier one may have changed them.
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD Brightness", 99);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD Brightness 3D", 99);
        g_shellState->modelId = c.model;
        Send(changeBrightness, c.level, c.target);
        for (const char16_t* name : {u"LCD Brightness", u"LCD Brightness 3D"}) {
            DWORD value = 0;
            RegReadDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", name, &value);
            // The null test comes first because a string must not be constructed from a null
            // pointer. Each case thus checks both names: the one written and the one that must
            // stay at 99.
            bool written = c.value && std::u16string(c.value) == name;
            EXPECT_EQ(value, written ? c.level : 99u);
        }
    }
}

TEST_F(ShellProtocol, WiFiControlOnAModelWithoutWiFiDoesNothing) {
    g_shellState->modelId = 4119;
    EXPECT_EQ(Send(WM_WIFI_CONTROL, 0, 3), 0);
    EXPECT_TRUE(s_calls.systemMessages.empty());
    DWORD state = 7;
    // Either outcome passes here, a value that does not exist or one other than 1.
    EXPECT_FALSE(RegReadDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"WiFi State",
                              &state) &&
                 state == 1);
}

TEST_F(ShellProtocol, SerialHostHoldsThePowerAutoOffUntilItLeaves) {
    constexpr WCHAR kPower[] = u"System\\CurrentControlSet\\Control\\Power\\TimeOuts";
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Power AutoOff Battery", 2);
    Send(WM_USB_CONNECTION, USB_SERIAL_READY, 0);
    EXPECT_EQ(g_shellState->usbSerialAttached, 1);
    ASSERT_EQ(g_shellState->powerHolders.size(), 1u);
    EXPECT_EQ(g_shellState->powerHolders[0].programId, kProgramUsbSerial);
    // The odd starting value keeps a failed read from looking like the expected 0.
    DWORD idle = 0xDEAD;
    RegReadDWORD(HKEY_LOCAL_MACHINE, kPower, u"BattUserIdle", &idle);
    EXPECT_EQ(idle, 0u);

    Send(WM_USB_CONNECTION, USB_SERIAL_DISCONNECTED, 0);
    EXPECT_EQ(g_shellState->usbSerialAttached, 0);
    EXPECT_TRUE(g_shellState->powerHolders.empty());
    RegReadDWORD(HKEY_LOCAL_MACHINE, kPower, u"BattUserIdle", &idle);
    // Once the last holder has gone, the timeout comes back from the setting: 2 becomes 2 * 60 =
    // 120.
    EXPECT_EQ(idle, 120u);
}

TEST_F(ShellProtocol, BacklightHoldWithTheAutoOffSwitchedOffLeavesTheTimeoutsAlone) {
    constexpr WCHAR kBacklight[] = u"ControlPanel\\Backlight";
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD AutoOff Battery", 0);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"LCD AutoOff Adapter", 0);
    // UseBattery starts at 1 so that a change made by the hold would show. With both auto-off
    // settings at 0, the holder is still recorded but this value stays.
    RegWriteDWORD(HKEY_CURRENT_USER, kBacklight, u"UseBattery", 1);
    Send(WM_LCD_AUTOOFF_STATE, kProgramVideo, 1);
    ASSERT_EQ(g_shellState->lcdHolders.size(), 1u);
    DWORD use = 0;
    RegReadDWORD(HKEY_CURRENT_USER, kBacklight, u"UseBattery", &use);
    EXPECT_EQ(use, 1u);
    Send(WM_LCD_AUTOOFF_STATE, static_cast<WPARAM>(-1), 1);  // "no program"
    EXPECT_EQ(g_shellState->lcdHolders.size(), 1u);
}

TEST_F(ShellProtocol, SleepTimerEndsAsThePowerKeyWould) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Sleep", 30);
    // The timer message is sent directly, so the test does not have to wait for a real period to
    // pass.
    Send(WM_TIMER, TIMER_SLEEP_RESERVE_ID, 0);
    DWORD sleep = 0xDEAD;
    RegReadDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"Sleep", &sleep);
    EXPECT_EQ(sleep, 0u);
    EXPECT_EQ(s_calls.keyEvents, (std::vector<std::pair<int, int>>{{MAIN_CMD_KEY, 16}}));
}

TEST_F(ShellProtocol, StorageHostClosesEverythingStartsTheUsbScreenAndQuits) {
    // Two programs are running before the attach, and each is closed in its own way: the audio
    // player is asked with WM_REQUEST_EXIT, while the settings window gets WM_DESTROY. The USB
    // screen is only installed, since the shell has to start it.
    ASSERT_NE(StartStandin(NA u"tunora.exe", kAudioPlayerWindowClass, nullptr), nullptr);
    ASSERT_NE(StartStandin(NA u"setdesk.exe", kSettingsWindowClass, nullptr),
              nullptr);
    InstallStandin(u"\\Windows\\tethermode.exe");
    Send(WM_USB_NOTIFY, USB_ATTACH, 0);
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(WM_REQUEST_EXIT)));
    EXPECT_TRUE(WaitForLog("setdesk.exe", MessageLine(WM_DESTROY)));
    EXPECT_TRUE(WaitForLog("tethermode.exe", "start /M\n"));
    EXPECT_EQ(g_shellState->usbStorageAttached, 1);
    EXPECT_EQ(g_shellState->leavingForUsb, 1u);
    EXPECT_EQ(Received(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(NM_ShellState::IsHeld(g_shellState->lcdHolders, kProgramUsbStorage));
    EXPECT_TRUE(NM_ShellState::IsHeld(g_shellState->powerHolders, kProgramUsbStorage));
}

TEST_F(ShellProtocol, FirmwareUpdateAboutToRunQuitsWithoutTheTaskBar) {
    Send(WM_FIRMWARE_UPGRADE, 1, 0);
    // A new state record has this at 1, so 0 shows that the message changed it.
    EXPECT_EQ(g_shellState->showTaskBarAtExit, 0u);
    EXPECT_EQ(Received(WM_CLOSE).size(), 1u);
}

}  // namespace
}  // namespace shelltest
