// A stand-in for a program the shell starts. Installed under a program's device name, it
// creates a window of that program's class (or name), and appends what it receives to
// "\NAND\standin\<file name>.log", one line each, so that tests can see it end to end:
//   start <command line>
//   message <number> <wParam> <lParam>       every message from WM_USER up, WM_CLOSE, WM_DESTROY
//   copydata <wParam> <dwData> <cbData> <text up to the first NUL>
// It closes itself on WM_REQUEST_EXIT and WM_CLOSE, and quits on WM_DESTROY. With
// "nowindow" on its command line it makes no window and waits to be killed.
#include "device/program_messages.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Finds its own executable name in a table of window identities, opens a tiny visible window under
// that class and title, and logs what reaches it until the window is destroyed. WinMain has to
// fill g_logPath before the first AppendLine, because each record is written to the path in that
// global. From then on the message loop feeds StandinWndProc, which formats its lines with Number
// and hands them to AppendLine. WM_DESTROY posts the quit message that ends the loop, after which
// "exit" is logged as the last line.
struct Identity {
    const WCHAR* fileName;
    const WCHAR* windowClass;
    const WCHAR* windowName;
};

// Rows with a class constant leave the title null, except powerdown.exe, which has both. Rows
// known by title alone get a made-up Standin class, since a window cannot be created without one.
const Identity kIdentities[] = {
    {u"cinora.exe", kVideoPlayerWindowClass, nullptr},
    {u"tunora.exe", kAudioPlayerWindowClass, nullptr},
    {u"lexiplay.exe", u"StandinLexiplay", kStudyPlayerWindowName},
    {u"NEMAR_DMBPLAYER.exe", kDmbPlayerWindowClass, nullptr},
    {u"voxcap.exe", kRecorderWindowClass, nullptr},
    {u"pictora.exe", kImageViewerWindowClass, nullptr},
    {u"leafread.exe", kTextViewerWindowClass, nullptr},
    {u"foldernav.exe", kFileBrowserWindowClass, nullptr},
    {u"swfdeck.exe", kContentPlayerWindowClass, nullptr},
    {u"setdesk.exe", kSettingsWindowClass, nullptr},
    {u"DATEBOOK.exe", kCalendarWindowClass, nullptr},
    {u"powerdown.exe", kPowerOffScreenWindowClass, kPowerOffScreenWindowName},
    {u"portalfx.exe", u"StandinMenu", kMenuWindowName},
    {u"tethermode.exe", kUsbScreenWindowClass, nullptr},
    {u"Calculator.exe", u"StandinCalculator", kCalculatorWindowName},
    {u"deskpal.exe", u"StandinDeskpal", kOfficeToolWindowName},
};

std::u16string g_logPath;

// Keeps what follows the last backslash: "\Program Files\NemarApp\tunora.exe" gives "tunora.exe".
// The result names the log and selects the table row.
std::u16string OwnFileName() {
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string full = path;
    size_t slash = full.find_last_of(u'\\');
    return slash == std::u16string::npos ? full : full.substr(slash + 1);
}

void AppendLine(const std::u16string& line) {
    std::u16string text = line + u"\n";
    char utf8[2048];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8,
                                    sizeof(utf8), nullptr, nullptr);
    // Opening and closing for each line lets a test read the log while the program still runs.
    // OPEN_ALWAYS keeps existing content, so a second start adds to the same log.
    HANDLE file = CreateFileW(g_logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // The file opens positioned at its beginning; without this seek each line would overwrite the
    // first.
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, utf8, static_cast<DWORD>(bytes > 0 ? bytes : 0), &written, nullptr);
    CloseHandle(file);
}

std::u16string Number(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%llu", value);
    return std::u16string(text, text + std::strlen(text));
}

void RecordCopyData(WPARAM wParam, const COPYDATASTRUCT* copyData) {
    std::u16string text;
    if (copyData && copyData->lpData) {
        const WCHAR* data = static_cast<const WCHAR*>(copyData->lpData);
        // The index is checked before the character is read, so text without a NUL stops at the
        // buffer's end; a cbData of 7 allows three characters.
        for (DWORD i = 0; i < copyData->cbData / sizeof(WCHAR) && data[i]; ++i)
            text += data[i];
    }
    AppendLine(u"copydata " + Number(wParam) + u" " + Number(copyData ? copyData->dwData : 0) +
               u" " + Number(copyData ? copyData->cbData : 0) + u" " + text);
}

LRESULT CALLBACK StandinWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_COPYDATA lies below WM_USER, so the general logging would miss it. Its data is valid only
    // during this call and must be read before returning.
    if (message == WM_COPYDATA) {
        RecordCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return 1;
    }
    if (message >= WM_USER || message == WM_CLOSE || message == WM_DESTROY)
        AppendLine(u"message " + Number(message) + u" " + Number(wParam) + u" " +
                   Number(static_cast<ULONG_PTR>(lParam)));
    if (message == WM_REQUEST_EXIT || message == WM_CLOSE) {
        // DestroyWindow sends WM_DESTROY back into this procedure before it returns, so the log
        // shows the request first and the destroy message after it.
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    std::u16string name = OwnFileName();
    CreateDirectoryW(u"\\NAND", nullptr);
    CreateDirectoryW(u"\\NAND\\standin", nullptr);
    g_logPath = u"\\NAND\\standin\\" + name + u".log";
    std::u16string line = commandLine ? commandLine : u"";
    AppendLine(u"start " + line);
    if (line.find(u"nowindow") != std::u16string::npos)
        Sleep(INFINITE);

    // Identity stores bare pointers, so both strings must live as long as it does.
    std::u16string fallbackClass = u"Standin_" + name;
    Identity identity{name.c_str(), fallbackClass.c_str(), nullptr};
    for (const Identity& known : kIdentities)
        if (_wcsicmp(known.fileName, name.c_str()) == 0)
            identity = known;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = StandinWndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = identity.windowClass;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, identity.windowClass, identity.windowName,
                                  WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, instance,
                                  nullptr);
    if (!window)
        return 3;
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    AppendLine(u"exit");
    return 0;
}
