// The shell tests' device: installs the programs and waits on the stand-ins' logs.
#include "shell_test_device.h"

#include "device/shell_link.h"

#include <tlhelp32.h>

namespace shelltest {

using nemar::testing::kLongWaitMs;

namespace {

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Polls a condition every 10 ms until it holds or the long wait is over.
template <typename Condition>
bool WaitUntil(Condition condition) {
    for (DWORD waited = 0; waited < kLongWaitMs; waited += 10) {
        if (condition())
            return true;
        Sleep(10);
    }
    // The last look comes after the final sleep, so a condition that became true during it still
    // counts.
    return condition();
}

}  // namespace

void ShellDevice::SetUp() {
    // The base class goes first because the installs below need its device.
    DeviceTest::SetUp();
    ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
    ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/hubcore.exe"));
    ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_RSCENG.dll"));
    ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_MSGBOX.dll"));
}

void ShellDevice::TearDown() {
    // A process may have exited already. TerminateProcess then merely fails, but the handle still
    // has to be closed.
    for (HANDLE process : m_started) {
        TerminateProcess(process, 0);
        CloseHandle(process);
    }
    m_started.clear();
    DeviceTest::TearDown();
}

void ShellDevice::InstallStandin(std::u16string_view devicePath) {
    // A failed ASSERT leaves only this helper, not the calling test. The failure is still recorded
    // against the test.
    ASSERT_TRUE(InstallFromImageAs("Windows/shell_standin.exe", Narrow(devicePath)))
        << Narrow(devicePath);
}

HWND ShellDevice::StartStandin(std::u16string_view devicePath, const WCHAR* windowClass,
                               const WCHAR* windowName, std::u16string_view commandLine) {
    InstallStandin(devicePath);
    HANDLE process = StartProgram(devicePath, commandLine);
    EXPECT_NE(process, nullptr);
    if (process)
        m_started.push_back(process);
    return WaitForWindow(windowClass, windowName);
}

std::string MessageLine(UINT message, WPARAM wParam, LPARAM lParam) {
    return MessageLinePrefix(message) + std::to_string(wParam) + " " +
           std::to_string(static_cast<ULONG_PTR>(lParam)) + "\n";
}

// The closing blank keeps message 12 from matching a line for message 123.
std::string MessageLinePrefix(UINT message) {
    return "message " + std::to_string(message) + " ";
}

// The whole file name is kept, so the log of tunora.exe is tunora.exe.log.
std::string ShellDevice::StandinLog(std::string_view fileName) const {
    return DeviceFileText("\\NAND\\standin\\" + std::string(fileName) + ".log");
}

bool ShellDevice::WaitForLog(std::string_view fileName, std::string_view text) const {
    // The log is read again on each poll, and the text may stand anywhere in it, including lines
    // written before this call.
    return WaitUntil([&] { return StandinLog(fileName).find(text) != std::string::npos; });
}

HWND ShellDevice::WaitForWindow(const WCHAR* windowClass, const WCHAR* windowName) {
    HWND window = nullptr;
    // The assignment inside the condition keeps the window that was found. After a timeout it is
    // still null, which is what the caller gets.
    WaitUntil([&] { return (window = FindWindowW(windowClass, windowName)) != nullptr; });
    return window;
}

bool ShellDevice::WaitForVisible(HWND window, bool visible) {
    // IsWindowVisible promises only a nonzero value for true, so it is turned into a bool before
    // the comparison.
    return WaitUntil([&] { return (IsWindowVisible(window) != FALSE) == visible; });
}

bool ShellDevice::WaitForNoWindow(const WCHAR* windowClass, const WCHAR* windowName) {
    return WaitUntil([&] { return FindWindowW(windowClass, windowName) == nullptr; });
}

void ShellDevice::KillPrograms(const std::vector<std::u16string>& fileNames) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    // The ids are collected first, and the programs are ended only after the snapshot is closed.
    // Names are compared without regard to case.
    std::vector<DWORD> ids;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        for (const std::u16string& name : fileNames)
            if (_wcsicmp(entry.szExeFile, name.c_str()) == 0)
                ids.push_back(entry.th32ProcessID);
    CloseToolhelp32Snapshot(snapshot);
    for (DWORD id : ids) {
        if (HANDLE process = OpenProcess(0, FALSE, id)) {
            TerminateProcess(process, 0);
            // TerminateProcess does not wait for the process to be gone. Without this wait, a
            // caller could still find its window or its entry in the process list.
            WaitForSingleObject(process, kLongWaitMs);
            CloseHandle(process);
        }
    }
}

int ShellDevice::CountPrograms(std::u16string_view fileName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // -1 keeps a failed snapshot apart from a true count of zero, so a test expecting no program
    // does not pass by accident.
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    std::u16string name(fileName);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        count += _wcsicmp(entry.szExeFile, name.c_str()) == 0;
    CloseToolhelp32Snapshot(snapshot);
    return count;
}

// Starts the real shell as a process of its own and returns its window, or null if it did not
// appear in time. SetUp has already installed the program, and TearDown ends it.
HWND ShellDevice::StartShell() {
    HANDLE process = StartProgram(u"\\Program Files\\NemarApp\\hubcore.exe");
    EXPECT_NE(process, nullptr);
    if (process)
        m_started.push_back(process);
    return WaitForWindow(kShellWindowClass, nullptr);
}

}  // namespace shelltest
