// The four state pictures of a framework button from a tool's skin container.
#pragma once

#include <windef.h>

class AImage;
struct PACKED_FILE_LIST_INFO;

namespace toolkit {

// Fills pictures[0..3] with "<base>_nor.adb", "_pre", "_foc" and "_dis" from the container, at
// alpha alphaPercent * 255 / 100 (truncated). A missing picture leaves a null entry; the
// pictures are the caller's. Returns how many were found.
int LoadButtonImages(const PACKED_FILE_LIST_INFO* skin, AImage* pictures[4], const WCHAR* base,
                     int alphaPercent);

}  // namespace toolkit
