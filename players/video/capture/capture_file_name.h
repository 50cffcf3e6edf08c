// Where a frame capture goes: the capture folder and a name from the local time of the press,
// made unique so that a second capture in the same second keeps the first.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace cinora {

inline constexpr const WCHAR* kCaptureFolder = u"\\NAND\\Media\\Recordings\\Video Capture\\";

// "YYYYMMDDhhmmss" of the time.
std::u16string CaptureStem(const SYSTEMTIME& time);
// folder + stem + ".jpg", or, when that exists, the first of "stem (1).jpg", "stem (2).jpg" ...
// that does not; empty when 999 are taken.
std::u16string UniqueCapturePath(const std::u16string& folder, const std::u16string& stem);

}  // namespace cinora
