// voxcap: the floating voice recorder. Everything but the entry is in recorder_app.cpp.
#include "recorder_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    return voxcap::RunRecorder(instance, commandLine);
}
