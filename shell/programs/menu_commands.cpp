// The 40 menu commands (device/menu_command_words.h): what the shell starts or activates for
// each index the menu host sends.
#include "programs/launcher.h"

#include "shell_lifecycle.h"
#include "shell_messages.h"
#include "shell_state.h"

#include "device/device_drivers.h"
#include "device/file_helpers.h"
#include "device/menu_command_words.h"
#include "device/taskbar.h"

#include <iterator>

namespace {

// A program of another maker: its window, and its file (with the Korean devices' own place).
struct Outside {
    // With a null class, FindWindowW matches on the window name alone.
    const WCHAR* windowClass;
    // Null here means the class alone decides. At least one of the two must be given, since
    // FindWindowW with both null matches any top-level window.
    const WCHAR* windowName;
    // Used on every device unless koreanPath is set and the device is Korean.
    const WCHAR* path;
    // Entries that leave this out get null from aggregate initialisation, and PathFor then returns
    // the ordinary path everywhere.
    const WCHAR* koreanPath;
};

// The && binds tighter than ?:, so the Korean path needs both a non-null entry and a Korean
// device. For kCalculator that gives Tools\Calculator.exe on a Korean device and
// Calculator\Calculator.exe on others, both under \NAND\Program Files.
const WCHAR* PathFor(const Outside& outside) {
    return outside.koreanPath && IsKoreanDevice() ? outside.koreanPath : outside.path;
}

// The final true asks for the missing-program message, so a command whose file is absent still
// gives the user an answer.
void StartOutside(const Outside& outside) {
    RunOutsideProgram(outside.windowClass, outside.windowName, PathFor(outside), u"", true);
}

// Both macros rely on the joining of adjacent literals, so only a u"" literal may follow them.
// TOOLS u"deskpal.exe" becomes \NAND\Program Files\Tools\deskpal.exe.
#define NAND_PF u"\\NAND\\Program Files\\"
#define TOOLS NAND_PF u"Tools\\"

const Outside kDooTester = {u"Dialog", u"DooTESTer", NAND_PF u"DooTESTer\\DQViewer.exe"};
// The ordinary path already lies in the Tools folder, so no separate Korean path is given.
const Outside kDeskpal = {nullptr, kOfficeToolWindowName, TOOLS u"deskpal.exe"};
const Outside kMyplus = {nullptr, u"Myplus", NAND_PF u"MyplusPMP\\myplus.exe"};
const Outside kNotepad = {nullptr, kMemoPadWindowName, NAND_PF u"Notepad\\scribble.exe",
                          TOOLS u"scribble.exe"};
// Class and window name differ here, and FindWindowW needs both to match.
const Outside kAlphaBrain = {u"\uC54C\uD30C\uBE0C\uB808\uC778K1", u"\uC54C\uD30C\uBE0C\uB808\uC778",
                             NAND_PF u"AlphaBrain\\AlphaBrain.exe"};
const Outside kJust15Min = {u"MegaVocaPMP", u"\uB53115\uBD84! \uBA54\uAC00\uC601\uB2E8\uC5B4",
                            u"\\NAND\\MOVIE\\MegaStudy\\MegaVoca\\MegaVocaPMP.exe"};
const Outside kKyoboEbook = {nullptr, u"ezPDFReader", NAND_PF u"ezPDFReader\\ezPDFReader.exe"};
const Outside kKtEbook = {nullptr, u"Qook BookCafe Viewer",
                          NAND_PF u"BookCafeViewer\\BookCafeViewer.exe"};
const Outside kTimeTrainer = {u"TIMETRAINER", u"TimeTrainer",
                              NAND_PF u"TimeTrainer\\TimeTrainer.exe"};
const Outside kChekView = {u"WCE_CHEKVIEW", nullptr, NAND_PF u"ChekView\\ChekViewNEMAR.exe"};
const Outside kManView = {u"WCE_MANVIEW", nullptr, NAND_PF u"ManView\\ManViewNEMAR.exe"};
const Outside kCalculator = {nullptr, kCalculatorWindowName,
                             NAND_PF u"Calculator\\Calculator.exe", TOOLS u"Calculator.exe"};
const Outside kGlobeTime = {nullptr, kWorldClockWindowName, NAND_PF u"globetime\\globetime.exe",
                            TOOLS u"globetime.exe"};
const Outside kMeasurex = {nullptr, kUnitConverterWindowName, NAND_PF u"measurex\\measurex.exe",
                           TOOLS u"measurex.exe"};
const Outside kOpera = {u"OM10-ML-MainWndClass", u"Opera Mobile 10",
                        NAND_PF u"Opera\\Opera10.exe"};
const Outside kUzardWeb = {u"uZard Web", u"\uC720\uC790\uB4DC \uC6F9",
                           NAND_PF u"uZardWeb\\uZardWeb.exe"};
const Outside kGemBreaker = {nullptr, u"GemBreaker", TOOLS u"GemBreaker.exe"};
// Kept as a path rather than an Outside because its command tests for the file first and reports
// its own message.
const WCHAR kGoStopPath[] = TOOLS u"GoStop.exe";
const WCHAR kVocaraSample[] =
    u"\\NAND\\Media\\Flash\\Vocara\\[\uBCF4\uCE74\uB77C] \uB2E8\uC5B4\uC554\uAE30 Sample.swf";

// Uses the model stored in the shell state, and asks the device only while no state exists. The
// model id is treated as a set of bits, so the test is a mask and not a comparison.
bool HasDmb() {
    DWORD model = g_shellState ? g_shellState->modelId : GetModelID();
    return (model & kModelHasDmb) != 0;
}

bool WiFiOn() {
    return NM_GetWiFiPowerState() != 0;
}

HWND ShellWindow() {
    return g_shellState ? g_shellState->shellWindow : nullptr;
}

// A missing menu window is no obstacle: the task bar is shown either way.
void HideMenuShowTaskBar() {
    if (HWND menu = FindWindowW(nullptr, kMenuWindowName))
        ShowWindow(menu, SW_HIDE);
    ShowTaskBar();
}

// The desktop's own commands (its explorer, its control panel, the desktop itself) hand the
// panel from the menu to the system task bar. Where they are absent the menu must not stay
// hidden with nothing in its place: a program that does not start brings the menu back after
// the missing-program message, and without the system task bar there is no desktop to show.
void HandPanelToDesktop(const WCHAR* program) {
    // Only the plain desktop command passes null. It is refused before anything is hidden, so the
    // menu stays usable.
    if (!program && !HasSystemTaskBar()) {
        ShowShellSystemMessage(kMsgProgramMissing);
        BringMenuForward();
        return;
    }
    HideMenuShowTaskBar();
    // A null program skips the start and leaves the desktop in view. StartFile reports a missing
    // file itself, so only the menu has to be restored here.
    if (program && !StartFile(program, u"", true))
        ShowMenuWindow();
}

// The browsers need WiFi: a running one comes forward, else WiFi must be on to start one.
void RunWebBrowser(const Outside& browser) {
    if (!ModelHasWiFi())
        return;
    // Looked up before the WiFi test, so a browser that is already open can be reached with WiFi
    // off.
    if (HWND window = FindWindowW(browser.windowClass, browser.windowName)) {
        BringToFront(window);
        return;
    }
    if (!WiFiOn()) {
        ShowShellSystemMessage(kMsgWiFiOnFirst);
        return;
    }
    StartFile(browser.path, u"", true);
}

// Follows the browsers' order: a running update program comes forward even with WiFi off, and the
// closing of other programs starts only once WiFi is known to be on. A refused start therefore
// closes nothing.
void RunMicon() {
    if (!ModelHasWiFi())
        return;
    if (HWND window = FindProgramWindow(Program::kUpdateProgram)) {
        BringToFront(window);
        return;
    }
    if (!WiFiOn()) {
        ShowShellSystemMessage(kMsgWiFiOnFirst);
        return;
    }
    // The content player has no column in the compatibility table, so it is closed by hand.
    // SendMessage returns only after that window has handled WM_CLOSE.
    SendToWindow(GetProgram(Program::kContent).windowClass, nullptr, WM_CLOSE, 0, 0);
    // Row 7 of the table applies: video, audio, study, DMB and recorder must close, while the
    // image viewer may stay.
    CloseConflictingPrograms(CompatibilityKeyName(kKeyUpdateProgram));
    StartFile(GetProgram(Program::kUpdateProgram).path, u"", true);
}

// Sent rather than posted, so the shell's handler has finished when this returns. Models without
// WiFi send nothing.
void SendWiFiControl(LPARAM request) {
    if (ModelHasWiFi())
        SendMessageW(ShellWindow(), WM_WIFI_CONTROL, 0, request);
}

// The command only labels the entry for the order check below; RunMenuCommand calls run without
// reading it. Since run is a plain function pointer, the lambdas cannot capture and carry their
// arguments as constants.
struct MenuAction {
    MenuCommand command;
    void (*run)();
};

// The position is the command index, so a new command must go into the enumeration and this table
// at the same place.
constexpr MenuAction kMenuActions[] = {
    {MenuCommand::kVideos, [] { RunVideos(u""); }},
    {MenuCommand::kMusic, [] { RunMusic(u""); }},
    {MenuCommand::kLexiplay, RunStudyPlayer},
    {MenuCommand::kDmb,
     [] {
         // The DMB command exists on every model, so the missing feature is reported here instead
         // of the player being started.
         if (HasDmb())
             RunDmbPlayer(u"");
         else
             ShowShellSystemMessage(kMsgFeatureMissing);
     }},
    {MenuCommand::kFlash, [] { RunContentPlayer(nullptr); }},
    {MenuCommand::kDictionary, RunDictionary},
    {MenuCommand::kPictures, [] { RunPictures(u""); }},
    {MenuCommand::kDocuments, [] { RunDocuments(u""); }},
    {MenuCommand::kBrowser, RunFileBrowser},
    {MenuCommand::kDooTester, [] { StartOutside(kDooTester); }},
    {MenuCommand::kDeskpal, [] { StartOutside(kDeskpal); }},
    {MenuCommand::kMyPlus, [] { StartOutside(kMyplus); }},
    {MenuCommand::kNotepad, [] { StartOutside(kNotepad); }},
    {MenuCommand::kAlphaBrain,
     [] {
         // The menu comes forward first and the program second, which leaves the program on top.
         // The other way round the menu would cover it.
         BringMenuForward();
         if (HWND window = FindWindowW(kAlphaBrain.windowClass, kAlphaBrain.windowName))
             BringToFront(window);
         else
             StartFile(kAlphaBrain.path, u"", true);
     }},
    {MenuCommand::kJust15Min, [] { StartOutside(kJust15Min); }},
    {MenuCommand::kKyoboEbook, [] { StartOutside(kKyoboEbook); }},
    {MenuCommand::kKtEbook,
     [] {
         // Without WiFi the command does nothing and shows no message.
         if (ModelHasWiFi())
             StartOutside(kKtEbook);
     }},
    {MenuCommand::kTimeTrainer, [] { StartOutside(kTimeTrainer); }},
    {MenuCommand::kVocara, [] { RunContentPlayer(kVocaraSample); }},
    {MenuCommand::kChekView, [] { StartOutside(kChekView); }},
    {MenuCommand::kManView, [] { StartOutside(kManView); }},
    {MenuCommand::kCalculator, [] { StartOutside(kCalculator); }},
    {MenuCommand::kGlobeTime, [] { StartOutside(kGlobeTime); }},
    {MenuCommand::kMeasurex, [] { StartOutside(kMeasurex); }},
    {MenuCommand::kRecorder, RunRecorder},
    {MenuCommand::kWindowsExplorer, [] { HandPanelToDesktop(u"\\Windows\\explorer.exe"); }},
    {MenuCommand::kWindows, [] { HandPanelToDesktop(nullptr); }},
    {MenuCommand::kInternetBrowser, [] { RunWebBrowser(kOpera); }},
    {MenuCommand::kUzardWeb, [] { RunWebBrowser(kUzardWeb); }},
    {MenuCommand::kWlanPanel, [] { SendWiFiControl(4); }},
    {MenuCommand::kWlanOnOff, [] { SendWiFiControl(2); }},
    {MenuCommand::kMicon, RunMicon},
    {MenuCommand::kSolitaire,
     [] {
         StartFile(IsKoreanDevice() ? TOOLS u"solitare.exe" : u"\\Windows\\solitare.exe", u"",
                   true);
     }},
    {MenuCommand::kFreeCell,
     [] {
         StartFile(IsKoreanDevice() ? TOOLS u"freecell.exe" : u"\\Windows\\freecell.exe", u"",
                   true);
     }},
    {MenuCommand::kGoStop,
     [] {
         // Tested first so that a missing game gets its own message, 245, instead of the general
         // 244. That is also why RunOutsideProgram is told not to report.
         if (!FileExists(kGoStopPath))
             ShowShellSystemMessage(kMsgGoStopMissing);
         else
             RunOutsideProgram(nullptr, u"gostop", kGoStopPath, u"", false);
     }},
    {MenuCommand::kGemBreaker, [] { StartOutside(kGemBreaker); }},
    {MenuCommand::kSktGame,
     [] {
         // The game folder decides whether the feature exists; without it the game manager is not
         // started.
         if (!PathExists(u"\\NAND\\VUZ Game", TRUE))
             ShowShellSystemMessage(kMsgFeatureMissing);
         else
             RunGameManager(u"");
     }},
    {MenuCommand::kDeviceSettings, [] { RunSettings(u""); }},
    {MenuCommand::kControlPanel, [] { HandPanelToDesktop(u"\\Windows\\control.exe"); }},
    {MenuCommand::kPowerOff, RunPowerOffScreen},
};
// Stops the build when the check on the order fails, because a misplaced entry would make a tap
// run another command.
static_assert(InMenuCommandOrder(kMenuActions));

}  // namespace

// WPARAM is unsigned, so a negative number sent by mistake becomes huge and fails the same test.
// Index 3 runs the DMB entry; 40 is the first index ignored.
void RunMenuCommand(WPARAM index) {
    if (index >= std::size(kMenuActions))
        return;
    kMenuActions[index].run();
}
