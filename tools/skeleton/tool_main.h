// The program entry of a framework tool and its window hook, shared by the five tools: a
// tool's winmain.cpp is one call to RunToolMain with its global application object.
#pragma once

#include "tool_app.h"

namespace toolkit {

// InitApp (name, start flag), InitInstance (WS_VISIBLE, option word, icon, ToolWindowHook,
// the default full-screen Rect) and Run; 0 when either start step fails.
int RunToolMain(ToolApp& app, HINSTANCE instance, const WCHAR* commandLine);

// The hook of every tool: 0 for a message the profile gives the tool (WM_COMMAND to
// OnCommand; WM_TIMER to OnTimer, then the main view repainted at once where the profile says;
// WM_KEYDOWN swallowed where it says), 1 for the rest, which the framework handles.
LONG ToolWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace toolkit
