// toolsdemo's entry: the global application object and the skeleton's start.
#include "demo_tool.h"
#include "tool_main.h"

#include <windows.h>

namespace {
toolsdemo::DemoTool g_app;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    return toolkit::RunToolMain(g_app, instance, commandLine);
}
