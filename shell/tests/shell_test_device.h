// Test device for the shell's tests: a fresh root with hubcore, its language and message-box
// libraries, and stand-in programs installed under the names of the programs the shell starts.
// Each stand-in appends what it receives to "\NAND\standin\<name>.log" (see
// standin/standin_main.cpp); the helpers here wait for lines to appear there.
#pragma once

#include <nemar/testing.h>

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace shelltest {

class ShellDevice : public nemar::testing::DeviceTest {
protected:
    using DeviceTest::DeviceTest;
    void SetUp() override;
    void TearDown() override;

    // Copies the stand-in program to a device path ("\Program Files\NemarApp\tunora.exe").
    void InstallStandin(std::u16string_view devicePath);
    // Installs a stand-in and starts it; waits until its window (by class or name) exists.
    HWND StartStandin(std::u16string_view devicePath, const WCHAR* windowClass,
                      const WCHAR* windowName, std::u16string_view commandLine = {});

    // The log of a stand-in by file name ("tunora.exe"); empty when it wrote nothing.
    std::string StandinLog(std::string_view fileName) const;
    // Waits until the stand-in's log holds the text; false after the long wait.
    bool WaitForLog(std::string_view fileName, std::string_view text) const;
    // Waits until a window of that class and name exists; null after the long wait.
    static HWND WaitForWindow(const WCHAR* windowClass, const WCHAR* windowName);
    // Waits until the window is shown (or hidden, with visible false).
    static bool WaitForVisible(HWND window, bool visible = true);
    // Waits until FindWindow no longer finds it.
    static bool WaitForNoWindow(const WCHAR* windowClass, const WCHAR* windowName);
    // Ends every process of the device with one of these file names.
    void KillPrograms(const std::vector<std::u16string>& fileNames);
    // Number of processes of the device running under this file name.
    static int CountPrograms(std::u16string_view fileName);

    // Starts hubcore.exe and waits for its window; the window, or null.
    HWND StartShell();

    std::vector<HANDLE> m_started;
};

// The line a stand-in logs for a message it received: "message <number> <wParam> <lParam>\n".
std::string MessageLine(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The start of every such line for one message number: "message <number> ".
std::string MessageLinePrefix(UINT message);

}  // namespace shelltest
