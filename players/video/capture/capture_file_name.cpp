// CaptureStem and UniqueCapturePath.
#include "capture_file_name.h"

#include <cstdio>

namespace cinora {
namespace {

// Formats a time as a fixed-width stem of digits, then probes the file system for a free name
// built on it. The probe creates nothing, so repeated calls return the same path until a file is
// written there.
constexpr int kMostNumberedNames = 999;

bool Exists(const std::u16string& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::u16string Widen(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

std::u16string CaptureStem(const SYSTEMTIME& time) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "%04d%02d%02d%02d%02d%02d", time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute, time.wSecond);
    return Widen(stem);
}

std::u16string UniqueCapturePath(const std::u16string& folder, const std::u16string& stem) {
    std::u16string path = folder + stem + u".jpg";
    for (int n = 1; Exists(path); ++n) {
        // Reached with n = 1000 only when "(999)" was found taken too.
        if (n > kMostNumberedNames)
            return {};
        path = folder + stem + u" (" + Widen(std::to_string(n).c_str()) + u").jpg";
    }
    return path;
}

}  // namespace cinora
