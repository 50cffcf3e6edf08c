// The recorder's process from start to end: the start-up steps, the single instance, COM, the
// window and the message loop.
#pragma once

#include <windows.h>

namespace voxcap {

inline constexpr WCHAR kRecorderMutex[] = u"8FF10B41-DA67-4e8f-8AF8-34D76DC29EFE";

// The program's result: the quit code, or 0 when it ended before its loop.
int RunRecorder(HINSTANCE instance, const WCHAR* commandLine);

}  // namespace voxcap
