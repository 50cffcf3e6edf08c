// The video player's ".resume" file beside a video: FF FE, then the UTF-16LE line
// "position|duration\n" in whole seconds. The list reads it to give a folder's items their
// resume numbers.
#pragma once

#include <windef.h>

namespace nm_list {

struct ResumePoint {
    DWORD position = 0;
    DWORD total = 0;
};

// The numbers of `videoPath` + ".resume". The file is outside input: a missing, short, damaged
// or oversized file, or numbers past 32 bits, give 0, 0.
ResumePoint ReadResumePoint(const WCHAR* videoPath);

}  // namespace nm_list
