// Release of the record's pictures and the trimming of its texts.
#include "tag_info.h"

namespace tunora {

// Frees the pictures a record owns and cuts trailing blanks from its fixed-size texts; a null
// argument is tolerated, and resetting pointer and count makes a second release harmless.
void FreeTagPictures(TagInfo* info) {
    if (!info)
        return;
    if (info->pictures) {
        for (DWORD i = 0; i < info->pictureCount; ++i)
            delete[] info->pictures[i].data;
        delete[] info->pictures;
    }
    info->pictures = nullptr;
    info->pictureCount = 0;
}

BOOL TrimTrailingBlanks(WCHAR* text) {
    if (!text)
        return FALSE;
    // The bound keeps the scan inside a text field that has no terminating zero.
    size_t length = 0;
    while (length < kTagTextChars && text[length] != 0)
        ++length;
    size_t end = length;
    while (end > 0 && text[end - 1] == u' ')
        --end;
    if (end < length)
        text[end] = 0;
    return TRUE;
}

}  // namespace tunora
