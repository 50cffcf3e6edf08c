// Starting, activating and closing programs: the building blocks of the menu commands and the
// starters of each program.
#include "programs/launcher.h"

#include "auto_off_timeouts.h"
#include "main_ctl.h"
#include "shell_lifecycle.h"
#include "shell_messages.h"
#include "shell_state.h"

#include "device/device_drivers.h"
#include "device/file_helpers.h"
#include "device/process_helpers.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "device/taskbar.h"

#include <tlhelp32.h>
#include <windows.h>

#include <iterator>

namespace {

constexpr WCHAR kTalpName[] = u"TALP";
constexpr WCHAR kDictionaryClass[] = u"LEXORA";

bool IsEmpty(const WCHAR* text) {
    return !text || !*text;
}

// The close request a program of the table understands.
UINT CloseMessage(CloseRequest request) {
    // kNone ends as 0, which is WM_NULL, a message that asks nothing of the window.
    switch (request) {
    case CloseRequest::kRequestExit: return WM_REQUEST_EXIT;
    case CloseRequest::kClose: return WM_CLOSE;
    case CloseRequest::kDestroy: return WM_DESTROY;
    case CloseRequest::kNone: break;
    }
    return 0;
}

// True means that the program's window was found, not that it has acted on the message.
bool PostToProgram(Program program, UINT message) {
    const ProgramInfo& info = GetProgram(program);
    return PostToWindow(info.windowClass, info.windowName, message, 0, 0);
}

// The outside update program's and the "TALP" windows stand in the way of every player.
void CloseTalpWindow() {
    // Sent rather than posted, so the window has handled the request before the caller goes on to
    // start a player.
    SendToWindow(kTalpName, kTalpName, WM_CLOSE, 0, 0);
}
void CloseUpdateProgramWindow() {
    SendToWindow(GetProgram(Program::kUpdateProgram).windowClass, nullptr, WM_CLOSE, 0, 0);
}

}  // namespace

// Does nothing until the shell state and its controller exist, so it may be called early in the
// start-up.
void ShowShellSystemMessage(int stringId) {
    if (g_shellState && g_shellState->controller)
        g_shellState->controller->Services().ShowSystemMessage(stringId);
}

// Either name may be null, which FindWindowW takes as "any". The result tells only whether a
// window was found: the message is still queued on return, and the short sleep gives the receiver
// a chance to run.
bool PostToWindow(const WCHAR* windowClass, const WCHAR* windowName, UINT message, WPARAM wParam,
                  LPARAM lParam) {
    HWND window = FindWindowW(windowClass, windowName);
    if (!window)
        return false;
    PostMessageW(window, message, wParam, lParam);
    Sleep(1);
    return true;
}

// Unlike PostToWindow, this returns only after the window has handled the message, so a window
// that does not answer holds up the caller.
bool SendToWindow(const WCHAR* windowClass, const WCHAR* windowName, UINT message, WPARAM wParam,
                  LPARAM lParam) {
    HWND window = FindWindowW(windowClass, windowName);
    if (!window)
        return false;
    SendMessageW(window, message, wParam, lParam);
    return true;
}

// On Windows CE the low bit set in the handle also brings the windows owned by this one to the
// front and activates them. The window must not be null: the bit would turn it into a handle of 1.
void BringToFront(HWND window) {
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(window) | 1));
}

bool IsKoreanDevice() {
    // The low ten bits of a language ID are the primary language, and 18 is Korean: 0x0412 & 0x3FF
    // = 0x12. The sublanguage does not matter.
    return (GetSystemDefaultLangID() & 0x3FF) == 18;
}

bool ModelHasWiFi() {
    // Before the shell state exists the model is asked for directly, so the answer does not depend
    // on the start-up order.
    DWORD model = g_shellState ? g_shellState->modelId : GetModelID();
    return (model & kModelHasWiFi) != 0;
}

// Returns true once the process is created, without waiting for its window. Only a missing file is
// reported to the user; a failed start of an existing file shows just in the result. Null
// arguments become an empty string.
bool StartFile(const WCHAR* path, const WCHAR* arguments, bool reportMissing) {
    if (!FileExists(path)) {
        if (reportMissing)
            ShowShellSystemMessage(kMsgProgramMissing);
        return false;
    }
    return StartProcess(path, arguments ? arguments : u"", FALSE) != FALSE;
}

bool RunOutsideProgram(const WCHAR* windowClass, const WCHAR* windowName, const WCHAR* path,
                       const WCHAR* arguments, bool reportMissing) {
    HWND window = FindWindowW(windowClass, windowName);
    // A running program is only brought forward, and its new arguments are not used. The
    // dictionary is the exception and falls through to the start below. A null class cannot be the
    // dictionary's, so such a window is activated too.
    if (window && (!windowClass || _wcsicmp(windowClass, kDictionaryClass) != 0)) {
        if (windowName && _wcsicmp(windowName, u"Myplus") == 0)
            ShowWindow(window, SW_SHOW);
        BringToFront(window);
        return true;
    }
    // The busy pop-up stands for a program on its way: the program takes it down when it
    // announces itself, the time-out covers one that never does. A missing file starts none,
    // and the pop-up would only cover the message that says so.
    bool busy = !window && FileExists(path);
    if (busy)
        PostWaitWindow(1, 10);
    // A running dictionary is started again: it takes its arguments as a new look-up.
    bool started = StartFile(path, arguments, reportMissing);
    // No program will announce itself after a failed start, so the pop-up is taken down here
    // instead of staying until its time-out.
    if (busy && !started)
        PostWaitWindow(0, 0);
    return started;
}

// Does nothing when there is no menu window or it is already in front, which spares a needless
// activation.
void BringMenuForward() {
    HWND menu = FindWindowW(nullptr, kMenuWindowName);
    if (menu && GetForegroundWindow() != menu)
        ShowMenuWindow();
}

// Clears the way for the program named by the key. The two windows that hinder players go first,
// then a walk over the running processes closes each one that MustCloseBeside rules out next to
// the starting one. A key that is not in the table closes nothing.
void CloseConflictingPrograms(const WCHAR* startingKey) {
    int starting = FindCompatibilityKey(startingKey);
    if (starting < 0)
        return;
    // The program being started is spared its own close request; for an outside game that is the
    // "TALP" window.
    if (starting != kKeyOutsideGame)
        CloseTalpWindow();
    if (starting != kKeyUpdateProgram)
        CloseUpdateProgramWindow();

    // The snapshot is a fixed list taken now: programs that end or start during the loop do not
    // change it.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize holds the size of the structure.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        int running = FindCompatibilityKey(entry.szExeFile);
        // A negative key is a process outside the table, which is left alone. Another copy of the
        // starting program is skipped as well; the starters look for that one themselves.
        if (running >= 0 && running != starting && MustCloseBeside(starting, running))
            ExitOrTerminateProgram(running, entry.th32ProcessID, entry.szExeFile);
    }
    CloseToolhelp32Snapshot(snapshot);
    // Gives the closed programs 30 ms to go away before the caller starts the new one. It is spent
    // even when nothing had to be closed.
    Sleep(30);
}

// Asks first, kills second: a program with a window gets its own close request, and only one
// without a window is terminated by its process ID. Only keys 0 to 5, the ones with a label, are
// handled; others are ignored.
void ExitOrTerminateProgram(int key, DWORD processId, const WCHAR* fileName) {
    static const WCHAR* const kLabels[6] = {u"Videos",   u"Music",   u"Lexiplay",
                                            u"DMB",      u"Recorder", u"Pictures"};
    if (key < 0 || key >= 6)
        return;
    Program program = ProgramOfKey(key);
    if (HWND window = FindProgramWindow(program)) {
        NKDbgPrintfW(u"Exit Program : %s\n", kLabels[key]);
        // SendMessageW returns after the window has dealt with the request. A program that has a
        // window is never terminated here, whatever it made of the request.
        SendMessageW(window, CloseMessage(GetProgram(program).close), 0, 0);
        return;
    }
    // Without a window, the process ID and file name are the only way to reach the program; if
    // either is missing there is nothing to end.
    if (!processId || IsEmpty(fileName))
        return;
    // Windows CE does not use the access argument, so 0 is enough for TerminateProcess.
    HANDLE process = OpenProcess(0, FALSE, processId);
    if (!process)
        return;
    NKDbgPrintfW(u"Terminate Program : %s\n", fileName);
    TerminateProcess(process, 0);
    CloseHandle(process);
}

// Posts a close request to every known program and returns without waiting for them to end. True
// means that at least one of the windows was found. The results are joined with |=, which, unlike
// ||, still runs each step after an earlier one has succeeded.
bool CloseAllPrograms() {
    struct CloseStep {
        const WCHAR* windowClass;
        const WCHAR* windowName;
        UINT message;
        bool wifiOnly;
    };
    // Programs of the set first, each with its own close request.
    static constexpr Program kOwnPrograms[] = {
        Program::kDmb,      Program::kAudio,     Program::kVideo,          Program::kRecorder,
        Program::kStudy,    Program::kContent,   Program::kSettings,       Program::kCalendar,
        Program::kPowerOffScreen, Program::kText, Program::kImage,
    };
    bool found = false;
    for (Program program : kOwnPrograms) {
        UINT message = CloseMessage(GetProgram(program).close);
        // Here the recorder gets the common request, not the WM_DESTROY it gets beside a
        // starting player: all programs are going at once.
        if (program == Program::kRecorder)
            message = WM_REQUEST_EXIT;
        found |= PostToProgram(program, message);
    }
    found |= PostToWindow(u"41BBF962-2F74-4f3f-9B7A-C5D449BC8357", u"COPY_DLG",
                          WM_REQUEST_EXIT, 0, 0);
    found |= PostToProgram(Program::kFileBrowser, WM_REQUEST_EXIT);

    // Every process that registers the same text gets the same message number, so the broadcast
    // reaches listeners whose windows are not known here. It does not count towards the result.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(kTalpThreadExitMessage), 0, 0);

    found |= PostToWindow(kTalpName, kTalpName, WM_CLOSE, 0, 0);
    found |= PostToProgram(Program::kGameManager, WM_CLOSE);
    found |= PostToWindow(u"\uC54C\uD30C\uBE0C\uB808\uC778K1", u"\uC54C\uD30C\uBE0C\uB808\uC778",
                          WM_DESTROY, 0, 0);

    // The dictionary is opened again after a resume, unless its partner viewer had it open.
    if (PostToWindow(kDictionaryClass, u"Lexora", WM_CLOSE, 0, 0)) {
        found = true;
        // This has to be asked before the steps below, which close the "Myplus" window themselves;
        // afterwards the partner viewer could already be gone.
        if (!FindWindowW(nullptr, u"Myplus") && g_shellState)
            g_shellState->dictionaryOnResume = 1;
    }

    // Each row gives the class, the title and the message for one program; a null class or title
    // matches any. Rows marked true are tried only on models with WiFi.
    const CloseStep kOutsideSteps[] = {
        {u"WCE_CHEKVIEW", nullptr, WM_CLOSE, false},
        {u"WCE_MANVIEW", nullptr, WM_CLOSE, false},
        {u"Dialog", u"DooTESTer", WM_CLOSE, false},
        {u"MegaVocaPMP", u"\uB53115\uBD84! \uBA54\uAC00\uC601\uB2E8\uC5B4", WM_REQUEST_EXIT, false},
        {nullptr, u"ezPDFReader", WM_CLOSE, false},
        {nullptr, u"Qook BookCafe Viewer", 4026, true},
        {u"TIMETRAINER", u"TimeTrainer", WM_DESTROY, false},
        {GetProgram(Program::kUpdateProgram).windowClass, nullptr, WM_CLOSE, true},
        {u"OM10-ML-MainWndClass", u"Opera Mobile 10", 2048, true},
        {u"uZard Web", u"\uC720\uC790\uB4DC \uC6F9", WM_CLOSE, true},
        {nullptr, kOfficeToolWindowName, WM_CLOSE, false},
        {nullptr, u"Myplus", WM_CLOSE, false},
        {nullptr, kMemoPadWindowName, WM_CLOSE, false},
        {nullptr, kCalculatorWindowName, WM_CLOSE, false},
        {nullptr, kWorldClockWindowName, WM_CLOSE, false},
        {nullptr, kUnitConverterWindowName, WM_CLOSE, false},
        {nullptr, u"gostop", WM_CLOSE, false},
        {nullptr, u"GemBreaker", WM_CLOSE, false},
    };
    bool wifi = ModelHasWiFi();
    for (const CloseStep& step : kOutsideSteps)
        if (!step.wifiOnly || wifi)
            found |= PostToWindow(step.windowClass, step.windowName, step.message, 0, 0);
    return found;
}

// ---- Starters ----------------------------------------------------------------------------------

namespace {

// A player or viewer from the menu or a file: the menu comes forward, a running copy is
// activated, else what may not run beside it is closed and it starts.
void MediaStart(Program program, int key, bool lookAgain, const WCHAR* arguments) {
    // The menu comes forward before the player is looked for, so that a player activated or
    // started afterwards ends up in front of it.
    BringMenuForward();
    // A running copy is only activated: the arguments are not handed to it, and nothing is closed
    // beside it.
    if (HWND window = FindProgramWindow(program)) {
        BringToFront(window);
        return;
    }
    CloseConflictingPrograms(CompatibilityKeyName(key));
    // Closing the others takes time, at least the 30 ms pause, and a copy may have opened its
    // window meanwhile. The second look avoids starting another.
    if (lookAgain && FindProgramWindow(program))
        return;
    StartFile(GetProgram(program).path, arguments, true);
}

// Activates the program's window, or starts it (missing file reported).
void ActivateOrStart(Program program, const WCHAR* arguments) {
    // Unlike MediaStart, this closes no other programs, so it suits those that may run beside a
    // player.
    if (HWND window = FindProgramWindow(program)) {
        BringToFront(window);
        return;
    }
    StartFile(GetProgram(program).path, arguments, true);
}

}  // namespace

void RunVideos(const WCHAR* arguments) {
    MediaStart(Program::kVideo, kKeyVideo, true, arguments);
}

void RunMusic(const WCHAR* arguments) {
    MediaStart(Program::kAudio, kKeyAudio, true, arguments);
}

void RunDmbPlayer(const WCHAR* arguments) {
    MediaStart(Program::kDmb, kKeyDmb, true, arguments);
}

void RunPictures(const WCHAR* arguments) {
    MediaStart(Program::kImage, kKeyImage, false, arguments);
}

void RunDocuments(const WCHAR* arguments) {
    BringMenuForward();
    ActivateOrStart(Program::kText, arguments);
}

// Works like MediaStart, but leaves the menu where it is and does not look for a copy again after
// closing the others.
void RunStudyPlayer() {
    if (HWND window = FindProgramWindow(Program::kStudy)) {
        BringToFront(window);
        return;
    }
    CloseConflictingPrograms(CompatibilityKeyName(kKeyStudy));
    StartFile(GetProgram(Program::kStudy).path, u"", true);
}

void RunRecorder() {
    if (HWND window = FindProgramWindow(Program::kRecorder)) {
        BringToFront(window);
        return;
    }
    CloseConflictingPrograms(CompatibilityKeyName(kKeyRecorder));
    StartFile(GetProgram(Program::kRecorder).path, u"", true);
}

void RunFileBrowser() {
    BringMenuForward();
    ActivateOrStart(Program::kFileBrowser, u"");
}

// A running player gets the file through the registry, as the window message carries only a code:
// 2 when a new file was written, 1 when there is none. A player that is not running gets the file
// as its argument.
void RunContentPlayer(const WCHAR* file) {
    if (HWND window = FindProgramWindow(Program::kContent)) {
        WPARAM code = 1;
        if (!IsEmpty(file)) {
            // Written before the message is sent, so the value is in place when the window
            // receives code 2.
            RegWriteString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\MAIN", u"New Flash File", file);
            code = 2;
        }
        SendMessageW(window, WM_FLASH_COMMAND, code, 0);
        ShowWindow(window, SW_SHOW);
        BringToFront(window);
        return;
    }
    // Only these two windows are closed here; the running processes are not checked as
    // CloseConflictingPrograms would do.
    CloseTalpWindow();
    CloseUpdateProgramWindow();
    StartFile(GetProgram(Program::kContent).path, file, true);
}

// A running dictionary is not just activated: RunOutsideProgram starts it again with these
// arguments.
void RunDictionary() {
    RunOutsideProgram(kDictionaryClass, u"Lexora", u"\\NAND\\Program Files\\Lexora\\Lexora.exe",
                      u"C", true);
}

void RunSettings(const WCHAR* arguments) {
    // Only the exact text "/HIDE" counts. Such a start stays in the background: the menu is not
    // brought forward, a running copy is not looked for, and a missing file is not reported.
    bool hidden = arguments && wcscmp(arguments, u"/HIDE") == 0;
    if (!hidden) {
        BringMenuForward();
        if (HWND window = FindProgramWindow(Program::kSettings)) {
            BringToFront(window);
            ShowWindow(window, SW_SHOW);
            return;
        }
    }
    StartFile(GetProgram(Program::kSettings).path, arguments, !hidden);
}

void RunGameManager(const WCHAR* arguments) {
    const WCHAR* path = GetProgram(Program::kGameManager).path;
    // This argument starts the program even when its window is open, and a missing file goes
    // unreported; all others activate a running copy.
    if (arguments && wcscmp(arguments, u"/install_dev_info") == 0) {
        StartFile(path, arguments, false);
        return;
    }
    ActivateOrStart(Program::kGameManager, arguments);
}

void RunCalendar() {
    // The calendar command toggles: a second press closes the calendar.
    if (!PostToProgram(Program::kCalendar, WM_REQUEST_EXIT))
        StartFile(GetProgram(Program::kCalendar).path, u"", false);
}

void RunUsbScreen() {
    if (HWND window = FindProgramWindow(Program::kUsbScreen)) {
        BringToFront(window);
        return;
    }
    // The time-outs are changed only after a successful start. A copy that is already running
    // leaves them as they are.
    if (StartFile(GetProgram(Program::kUsbScreen).path, u"/M", false))
        ApplyPowerTimeouts(8, true);
}

void RunMenuHost() {
    HideTaskBar(0);
    StartFile(GetProgram(Program::kMenu).path, u"", false);
}

// Functions 1 and 2 both use the DMB player and differ only in the argument; unknown numbers do
// nothing.
void RunAlarmPlayer(int function) {
    switch (function) {
    case 0: RunMusic(u"/ALARM"); break;
    case 1: RunDmbPlayer(u"/ALARM"); break;
    case 2: RunDmbPlayer(u"/ALARM_REC"); break;
    default: break;
    }
}

void RunAlarmProcess() {
    StartFile(GetProgram(Program::kAlarmProcess).path, u"CMD_NEMAR_NORMAL_RUN", false);
}

void RunButtonSound() {
    StartFile(GetProgram(Program::kButtonSound).path, u"", false);
}

void RunSystemTray() {
    StartFile(GetProgram(Program::kSystemTray).path, u"", false);
}

void RunWiFiRestoration() {
    if (ModelHasWiFi())
        StartFile(GetProgram(Program::kWiFiRestoration).path, u"", false);
}

void RunPowerOffScreen() {
    StartFile(GetProgram(Program::kPowerOffScreen).path, u"", true);
}

// Tries the "AR6K_SD1" window first and brings it forward. If there is none, it searches the
// top-level windows for the parked dialog and asks that to open. Models without WiFi do nothing.
void OpenWiFiDialog() {
    if (!ModelHasWiFi())
        return;
    if (HWND window = FindWindowW(nullptr, u"AR6K_SD1")) {
        BringToFront(window);
        SetFocus(window);
        return;
    }
    // The WiFi dialog is an untitled "Dialog" parked at (0, 0, 1, 1) until asked to open.
    EnumWindows(
        [](HWND window, LPARAM) -> BOOL {
            WCHAR className[16] = {};
            // Room for three characters is enough, as the title is only tested for being empty.
            WCHAR title[4] = {};
            RECT rect{};
            GetClassNameW(window, className, static_cast<int>(std::size(className)));
            // "Dialog" is a common class name, so the empty title and the exact 1 x 1 rectangle at
            // the origin are needed to tell this window from other dialogs. TRUE continues the
            // search.
            if (wcscmp(className, u"Dialog") != 0 ||
                GetWindowTextW(window, title, static_cast<int>(std::size(title))) != 0 ||
                !GetWindowRect(window, &rect) || rect.left != 0 || rect.top != 0 ||
                rect.right != 1 || rect.bottom != 1)
                return TRUE;
            PostMessageW(window, WM_APP + 100, 1, 515);
            // FALSE ends the enumeration, so only the first match gets the message.
            return FALSE;
        },
        0);
}
