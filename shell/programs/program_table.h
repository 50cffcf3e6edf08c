// The shell's knowledge of the other programs: where each program file lies, how its window is
// recognised and how it is asked to close, plus the compatibility rule that decides which
// players may run beside each other. Data only; the launcher acts on it.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

// How a program is asked to close.
enum class CloseRequest { kNone, kRequestExit, kClose, kDestroy };

struct ProgramInfo {
    const WCHAR* path;         // the program file, or null
    const WCHAR* windowClass;  // null when the window is found by name only
    const WCHAR* windowName;   // null when the window is found by class only
    CloseRequest close;
};

// The programs the shell starts, finds and closes.
enum class Program {
    kVideo,
    kAudio,
    kStudy,
    kDmb,
    kRecorder,
    kImage,
    kUpdateProgram,
    kText,
    kFileBrowser,
    kContent,
    kSettings,
    kCalendar,
    kPowerOffScreen,
    kUsbScreen,
    kMenu,
    kButtonSound,
    kSystemTray,
    kWiFiRestoration,
    kAlarmProcess,
    kGameManager,
    kCount,
};

const ProgramInfo& GetProgram(Program program);
// FindWindow on the program's class and name; null when it has no window.
HWND FindProgramWindow(Program program);

// ---- Compatibility ---------------------------------------------------------------------------
// Keys 0..7, by the process file name of the program (6 and 7 match no process file).
inline constexpr int kCompatibilityKeys = 8;
inline constexpr int kKeyVideo = 0;
inline constexpr int kKeyAudio = 1;
inline constexpr int kKeyStudy = 2;
inline constexpr int kKeyDmb = 3;
inline constexpr int kKeyRecorder = 4;
inline constexpr int kKeyImage = 5;
inline constexpr int kKeyOutsideGame = 6;
inline constexpr int kKeyUpdateProgram = 7;

// The key's process file name ("cinora.exe", ...).
const WCHAR* CompatibilityKeyName(int key);
// The index of a key name (without regard to case), or -1.
int FindCompatibilityKey(const WCHAR* name);
// True when a running program of key `running` is closed before one of key `starting` starts.
bool MustCloseBeside(int starting, int running);
// The program behind keys 0..5, used to close it.
Program ProgramOfKey(int key);
