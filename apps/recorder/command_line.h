// The recorder's command line: "/AUTOREC" starts a recording as soon as the window is ready.
#pragma once

#include <windows.h>

namespace voxcap {

// True when a blank-separated token among the first 99 characters starts with "/AUTOREC",
// compared over 8 characters without regard to case.
bool HasAutoRecord(const WCHAR* commandLine);

}  // namespace voxcap
