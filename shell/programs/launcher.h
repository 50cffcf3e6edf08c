// The program launcher: starting, activating and closing the other programs of the device for
// the menu commands, the alarm, the files handed over by a second start, USB mode and
// power-off. Keeps no state of its own; system messages go through the controller's services.
#pragma once

#include "programs/program_table.h"

#include <windows.h>

// System message string ids the launcher shows.
inline constexpr int kMsgFeatureMissing = 243;  // a model without DMB, no game folder
inline constexpr int kMsgProgramMissing = 244;
inline constexpr int kMsgGoStopMissing = 245;
inline constexpr int kMsgWiFiOnFirst = 359;

// Shows a system message through the controller (nothing without one).
void ShowShellSystemMessage(int stringId);

// FindWindow, then PostMessage and a 1 ms sleep; false when the window does not exist.
bool PostToWindow(const WCHAR* windowClass, const WCHAR* windowName, UINT message, WPARAM wParam,
                  LPARAM lParam);
// The same with SendMessage and no sleep.
bool SendToWindow(const WCHAR* windowClass, const WCHAR* windowName, UINT message, WPARAM wParam,
                  LPARAM lParam);
// SetForegroundWindow with the low bit set, which also brings the windows it owns forward.
void BringToFront(HWND window);

// Starts the file when it exists; reports a missing file with message 244 when asked.
bool StartFile(const WCHAR* path, const WCHAR* arguments, bool reportMissing);
// Activates a program of another maker by its window, or starts it.
bool RunOutsideProgram(const WCHAR* windowClass, const WCHAR* windowName, const WCHAR* path,
                       const WCHAR* arguments, bool reportMissing);
// Shows the menu when it exists and is not already the foreground window.
void BringMenuForward();

// Closes what may not run beside the program of the starting key (a process file name).
void CloseConflictingPrograms(const WCHAR* startingKey);
// Asks program j (0..5) to close by its window, else terminates its process when known.
void ExitOrTerminateProgram(int key, DWORD processId, const WCHAR* fileName);
// Asks every known program to close; true when at least one window was found. Does not wait.
bool CloseAllPrograms();

// The 40 menu commands, by index; other indexes do nothing.
void RunMenuCommand(WPARAM index);

// ---- Starters, each with the command line to pass (empty for a menu start) -------------------
void RunVideos(const WCHAR* arguments);
void RunMusic(const WCHAR* arguments);
void RunDmbPlayer(const WCHAR* arguments);
void RunPictures(const WCHAR* arguments);
void RunDocuments(const WCHAR* arguments);
void RunStudyPlayer();
void RunRecorder();
void RunFileBrowser();
void RunContentPlayer(const WCHAR* file);
void RunDictionary();
void RunSettings(const WCHAR* arguments);
void RunGameManager(const WCHAR* arguments);
void RunCalendar();
void RunUsbScreen();
void RunMenuHost();
void RunAlarmPlayer(int function);
void RunAlarmProcess();
void RunButtonSound();
void RunSystemTray();
void RunWiFiRestoration();
void RunPowerOffScreen();
void OpenWiFiDialog();

// Korean devices keep the framework tools and games in one folder of their own.
bool IsKoreanDevice();
// True on models with WiFi.
bool ModelHasWiFi();
