// The shell's start: one instance per device, guarded by the mutex "MUTEX_HUBCORE". A second
// start hands its command line (a kind word and a quoted path) to the running shell and ends;
// the first stores the program version, loads its language library and creates the shell
// window, and WinMain runs the message loop.
#pragma once

#include "device/frame_single_instance.h"

#include <windows.h>

#include <optional>
#include <string>

inline constexpr WCHAR kShellMutexName[] = u"MUTEX_HUBCORE";
inline constexpr WCHAR kProgramVersionFile[] = u"\\Program Files\\NemarApp\\NM_PROGRAMVER.dat";

// A second start finds the shell window by its class and forwards its command line to it, or
// with no command line posts it WM_ACTIVATE_INSTANCE.
extern const frame::InstanceRule kShellInstance;

// The first start's work before the message loop: the program version, the language library
// and the shell window. False when the library or the window is missing.
bool StartShell(HINSTANCE instance);

// The kind index of a second start's command line ("AUDIO " 0, "VIDEO " 1, "TEXT " 2,
// "IMAGE " 3) and its path; none unless the line is exactly a kind word and one quoted path
// that fits the 260-character block with its terminator.
struct ForwardedFile {
    WPARAM kind;
    std::u16string path;
};
std::optional<ForwardedFile> ParseSecondStartLine(const WCHAR* commandLine);

// Sends the file of a second start's command line to the running shell as COPYDATA_OPEN_FILE;
// a line of another form sends nothing.
void ForwardCommandLine(HWND shellWindow, const WCHAR* commandLine);

// The value of a key of the version file: the text after the first "=" that follows the key,
// up to the next line feed, without blanks and carriage returns. None when the key is absent.
std::optional<std::u16string> ProgramVersionValue(const std::u16string& text,
                                                  const WCHAR* key);
// Reads the version file (or takes "0.00" and "00000000") and stores both values under
// NEMAR\CONFIG\INFO.
void LoadProgramVersion();
