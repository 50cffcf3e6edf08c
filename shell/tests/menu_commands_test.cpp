// The 40 menu commands end to end: each index starts (or activates) the right stand-in program
// with the right command line, or shows its system message; and the compatibility rule closes
// what may not run beside a starting player.
#include "in_process_shell.h"

#include "programs/launcher.h"
#include "programs/program_table.h"
#include "shell_messages.h"

#include "device/registry_helpers.h"

#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace shelltest {
namespace {

using nemar::testing::Eventually;

#define NA u"\\Program Files\\NemarApp\\"
#define PF u"\\NAND\\Program Files\\"

constexpr DWORD kK1 = 4119;     // DMB, no WiFi
constexpr DWORD kNoDmb = 4103;  // neither
constexpr DWORD kWiFi = 4199;   // WiFi

// Cuts each UTF-16 unit to its low byte, which is right only for ASCII text such as the program
// paths in these tests.
std::string Narrow(const char16_t* text) {
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Gives the part after the last backslash, so a path ending in NemarApp\cinora.exe yields
// cinora.exe. Without a backslash, npos + 1 wraps to 0 and the whole text comes back.
std::string FileNameOf(const char16_t* path) {
    std::string full = Narrow(path);
    return full.substr(full.find_last_of('\\') + 1);
}

class MenuCommands : public InProcessShell {};

// Walks one table in order, and the order matters: the rows at the end expect message 244 for
// indexes 0, 10 and 37, whose files earlier rows installed and the loop removed again. Index 26 is
// left out because it has a test of its own below.
TEST_F(MenuCommands, EachIndexStartsItsProgramOrShowsItsMessage) {
    struct Case {
        WPARAM index;
        DWORD model;
        const char16_t* program;  // the stand-in installed, or null
        const char* commandLine;  // expected start line, with program
        int message;              // expected system message, or 0
        LPARAM wifiRequest;       // expected WM_WIFI_CONTROL lParam, or -1
    };
    // A null program means that nothing is installed and no start line is awaited. Index 3 appears
    // twice with different models: on kK1 it starts the player, on kNoDmb it shows message 243.
    // The command line of index 18 is written as UTF-8 bytes, the form in which it is compared
    // with the log.
    const Case kCases[] = {
        {0, kK1, NA u"cinora.exe", "", 0, -1},
        {1, kK1, NA u"tunora.exe", "", 0, -1},
        {2, kK1, NA u"lexiplay.exe", "", 0, -1},
        {3, kK1, NA u"NEMAR_DMBPLAYER.exe", "", 0, -1},
        {3, kNoDmb, nullptr, nullptr, 243, -1},
        {4, kK1, NA u"swfdeck.exe", "", 0, -1},
        {5, kK1, PF u"Lexora\\Lexora.exe", "C", 0, -1},
        {6, kK1, NA u"pictora.exe", "", 0, -1},
        {7, kK1, NA u"leafread.exe", "", 0, -1},
        {8, kK1, NA u"foldernav.exe", "", 0, -1},
        {9, kK1, PF u"DooTESTer\\DQViewer.exe", "", 0, -1},
        {10, kK1, PF u"Tools\\deskpal.exe", "", 0, -1},
        {11, kK1, PF u"MyplusPMP\\myplus.exe", "", 0, -1},
        {12, kK1, PF u"Notepad\\scribble.exe", "", 0, -1},
        {13, kK1, PF u"AlphaBrain\\AlphaBrain.exe", "", 0, -1},
        {14, kK1, u"\\NAND\\MOVIE\\MegaStudy\\MegaVoca\\MegaVocaPMP.exe", "", 0, -1},
        {15, kK1, PF u"ezPDFReader\\ezPDFReader.exe", "", 0, -1},
        {16, kWiFi, PF u"BookCafeViewer\\BookCafeViewer.exe", "", 0, -1},
        {17, kK1, PF u"TimeTrainer\\TimeTrainer.exe", "", 0, -1},
        {18, kK1, NA u"swfdeck.exe",
         "\\NAND\\Media\\Flash\\Vocara\\[\xEB\xB3\xB4\xEC\xB9\xB4\xEB\x9D\xBC] "
         "\xEB\x8B\xA8\xEC\x96\xB4\xEC\x95\x94\xEA\xB8\xB0 Sample.swf",
         0, -1},
        {19, kK1, PF u"ChekView\\ChekViewNEMAR.exe", "", 0, -1},
        {20, kK1, PF u"ManView\\ManViewNEMAR.exe", "", 0, -1},
        {21, kK1, PF u"Calculator\\Calculator.exe", "", 0, -1},
        {22, kK1, PF u"globetime\\globetime.exe", "", 0, -1},
        {23, kK1, PF u"measurex\\measurex.exe", "", 0, -1},
        {24, kK1, NA u"voxcap.exe", "", 0, -1},
        {25, kK1, u"\\Windows\\explorer.exe", "", 0, -1},
        {27, kWiFi, nullptr, nullptr, 359, -1},
        {28, kWiFi, nullptr, nullptr, 359, -1},
        {29, kWiFi, nullptr, nullptr, 356, 4},
        {30, kWiFi, nullptr, nullptr, 356, 2},
        {31, kWiFi, nullptr, nullptr, 359, -1},
        {32, kK1, u"\\Windows\\solitare.exe", "", 0, -1},
        {33, kK1, u"\\Windows\\freecell.exe", "", 0, -1},
        {34, kK1, nullptr, nullptr, 245, -1},
        {35, kK1, PF u"Tools\\GemBreaker.exe", "", 0, -1},
        {36, kK1, nullptr, nullptr, 243, -1},
        {37, kK1, NA u"setdesk.exe", "", 0, -1},
        {38, kK1, u"\\Windows\\control.exe", "", 0, -1},
        {39, kK1, NA u"powerdown.exe", "", 0, -1},
        // A program file that is missing is reported.
        {0, kK1, nullptr, nullptr, 244, -1},
        {10, kK1, nullptr, nullptr, 244, -1},
        {37, kK1, nullptr, nullptr, 244, -1},
    };
    std::vector<std::u16string> started;
    for (const Case& c : kCases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        g_shellState->modelId = c.model;
        s_calls = {};
        s_received.clear();
        if (c.program) {
            InstallStandin(c.program);
            // The offset of the last backslash plus one moves the pointer to the bare file name,
            // which is what KillPrograms takes. The paths in the table contain a backslash, so the
            // search does not fail.
            started.push_back(c.program + std::u16string(c.program).find_last_of(u'\\') + 1);
        }
        RunMenuCommand(c.index);
        // Lets a request that was posted rather than sent reach the shell window's record before
        // the checks below.
        Pump();
        if (c.program) {
            std::string name = FileNameOf(c.program);
            // The space after start is there even with no arguments, so index 0 waits for "start
            // \n" and index 5 for "start C\n".
            EXPECT_TRUE(WaitForLog(name, std::string("start ") + c.commandLine + "\n"))
                << StandinLog(name);
        }
        // Comparing whole lists also catches a second message, or a message beside a program that
        // did start.
        EXPECT_EQ(s_calls.systemMessages,
                  c.message ? std::vector<int>{c.message} : std::vector<int>{});
        auto wifi = Received(WM_WIFI_CONTROL);
        if (c.wifiRequest >= 0) {
            ASSERT_EQ(wifi.size(), 1u);
            EXPECT_EQ(wifi[0].lParam, c.wifiRequest);
        } else {
            EXPECT_TRUE(wifi.empty());
        }
        // Programs are stopped and the file is removed before the next row. Indexes 4 and 18 share
        // swfdeck.exe, and one still running from the earlier row could be activated instead of
        // started with the new command line.
        KillPrograms(started);
        if (c.program)
            std::remove(HostPath(Narrow(c.program)).c_str());
    }
}

// The last index in use is 39, so 40 is the first one past the end, and 0xFFFE tries one far
// beyond it.
TEST_F(MenuCommands, IndexesPastTheTableDoNothing) {
    RunMenuCommand(40);
    RunMenuCommand(0xFFFE);
    Pump();
    EXPECT_TRUE(s_calls.systemMessages.empty());
}

TEST_F(MenuCommands, WindowsCommandHidesTheMenuForTheDesktop) {
    HWND menu = StartStandin(NA u"portalfx.exe", nullptr, kMenuWindowName);
    ASSERT_NE(menu, nullptr);
    // The stand-in shows its window once it is created; wait for that before hiding it.
    ASSERT_TRUE(WaitForVisible(menu));
    // The desktop's system task bar, as the Windows CE desktop makes it.
    nemar::testing::RecordingClass taskBarClass(u"HHTaskBar");
    // The bar fills the bottom of the 800 x 480 panel: its top at 454 plus its height of 26 gives
    // 480.
    HWND taskBar = taskBarClass.Create(u"", WS_POPUP, 0, 454, 800, 26);
    ASSERT_NE(taskBar, nullptr);
    RunMenuCommand(26);
    EXPECT_TRUE(WaitForVisible(menu, false));
    EXPECT_TRUE(s_calls.systemMessages.empty());
    DestroyWindow(taskBar);
}

// Without the desktop or its programs, the desktop's commands leave the menu in front after
// the missing-program message, not a panel with nothing on it.
TEST_F(MenuCommands, DesktopCommandsWithoutTheDesktopLeaveTheMenuInFront) {
    HWND menu = StartStandin(NA u"portalfx.exe", nullptr, kMenuWindowName);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitForVisible(menu));
    for (WPARAM index : {WPARAM{25}, WPARAM{26}, WPARAM{38}}) {
        SCOPED_TRACE("index " + std::to_string(index));
        s_calls = {};
        RunMenuCommand(index);
        Pump();
        EXPECT_EQ(s_calls.systemMessages, std::vector<int>{244});
        EXPECT_TRUE(WaitForVisible(menu));
        // Polls because the foreground window may settle a little after the command returns.
        EXPECT_TRUE(Eventually([&] { return GetForegroundWindow() == menu; }));
    }
}

// A program of another maker that is not there starts nothing: no busy pop-up goes up over
// the message that says so.
TEST_F(MenuCommands, AMissingOutsideProgramShowsNoBusyPopup) {
    for (WPARAM index : {WPARAM{5}, WPARAM{10}, WPARAM{21}, WPARAM{22}, WPARAM{35}}) {
        SCOPED_TRACE("index " + std::to_string(index));
        s_calls = {};
        RunMenuCommand(index);
        Pump();
        EXPECT_EQ(s_calls.systemMessages, std::vector<int>{244});
        EXPECT_EQ(s_calls.waitShown, 0);
    }
    // The counterpart to the loop: index 35 asked for no wait window while its file was missing,
    // and asks for exactly one once the file is there. This shows that the zero above comes from
    // the missing program and not from a counter that never moves.
    InstallStandin(PF u"Tools\\GemBreaker.exe");
    s_calls = {};
    RunMenuCommand(35);
    Pump();
    EXPECT_EQ(s_calls.waitShown, 1) << "a program on its way shows it";
    KillPrograms({u"GemBreaker.exe"});
}

// Checks both sides of the compatibility rule in one run. The image viewer starts beside the audio
// player, and then the video player must send WM_REQUEST_EXIT to both of them.
TEST_F(MenuCommands, ImageViewerKeepsTheAudioPlayerAndTheVideoPlayerClosesBoth) {
    ASSERT_NE(StartStandin(NA u"tunora.exe", kAudioPlayerWindowClass, nullptr), nullptr);
    InstallStandin(NA u"pictora.exe");
    InstallStandin(NA u"cinora.exe");

    RunMenuCommand(6);
    ASSERT_NE(WaitForWindow(kImageViewerWindowClass, nullptr), nullptr);
    // Looked at only once the image viewer's window exists. Any earlier, the log could lack the
    // exit request simply because the command had not got that far.
    EXPECT_EQ(StandinLog("tunora.exe").find(MessageLinePrefix(WM_REQUEST_EXIT)), std::string::npos);

    RunMenuCommand(0);
    EXPECT_TRUE(WaitForLog("cinora.exe", "start \n"));
    EXPECT_TRUE(WaitForLog("tunora.exe", MessageLine(WM_REQUEST_EXIT)));
    EXPECT_TRUE(WaitForLog("pictora.exe", MessageLine(WM_REQUEST_EXIT)));
    EXPECT_TRUE(WaitForNoWindow(kAudioPlayerWindowClass, nullptr));
}

TEST_F(MenuCommands, AudioPlayerEndsADmbProcessThatHasNoWindow) {
    InstallStandin(NA u"NEMAR_DMBPLAYER.exe");
    InstallStandin(NA u"tunora.exe");
    // Started with an argument that keeps it from making a window, so there is no window to which
    // WM_REQUEST_EXIT could go. The test owns the returned handle, waits on it for the process to
    // end and then closes it.
    HANDLE dmb = StartProgram(NA u"NEMAR_DMBPLAYER.exe", u"nowindow");
    ASSERT_NE(dmb, nullptr);
    ASSERT_TRUE(WaitForLog("NEMAR_DMBPLAYER.exe", "start nowindow\n"));

    RunMenuCommand(1);
    EXPECT_EQ(WaitExit(dmb), 0u);
    CloseHandle(dmb);
    EXPECT_TRUE(WaitForLog("tunora.exe", "start \n"));
}

TEST_F(MenuCommands, SecondMusicCommandOnlyBringsTheRunningPlayerForward) {
    HWND audio = StartStandin(NA u"tunora.exe", kAudioPlayerWindowClass, nullptr);
    ASSERT_NE(audio, nullptr);
    RunMenuCommand(1);
    EXPECT_EQ(GetForegroundWindow(), audio);
    // The foreground check alone would not notice a second copy started behind the first, so the
    // processes are counted too.
    EXPECT_EQ(CountPrograms(u"tunora.exe"), 1);
}

// The same call acts as a toggle: the first RunCalendar opens the calendar, and the second asks
// the open one to exit. The wait for the window in between matters, since the second call needs an
// open calendar to find.
TEST_F(MenuCommands, CalendarCommandClosesAnOpenCalendar) {
    InstallStandin(NA u"DATEBOOK.exe");
    RunCalendar();
    ASSERT_NE(WaitForWindow(kCalendarWindowClass, nullptr), nullptr);
    RunCalendar();
    EXPECT_TRUE(WaitForLog("DATEBOOK.exe", MessageLine(WM_REQUEST_EXIT)));
    EXPECT_TRUE(WaitForNoWindow(kCalendarWindowClass, nullptr));
}

TEST_F(MenuCommands, RunningContentPlayerIsToldOfTheNewFile) {
    ASSERT_NE(StartStandin(NA u"swfdeck.exe", kContentPlayerWindowClass, nullptr), nullptr);
    // The message carries just numbers, so the path travels through the registry value New Flash
    // File. Both halves are checked, because the player needs the message to know that it should
    // read the value.
    RunContentPlayer(u"\\NAND\\Media\\Flash\\a.swf");
    EXPECT_TRUE(WaitForLog("swfdeck.exe", MessageLine(WM_FLASH_COMMAND, 2)));
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\MAIN", u"New Flash File", u""),
              u"\\NAND\\Media\\Flash\\a.swf");
}

}  // namespace
}  // namespace shelltest
