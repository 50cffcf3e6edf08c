// LoadButtonImages: four names from one base, in the framework's state order.
#include "button_images.h"

#include <qvevl.h>
#include <windows.h>

namespace toolkit {

int LoadButtonImages(const PACKED_FILE_LIST_INFO* skin, AImage* pictures[4], const WCHAR* base,
                     int alphaPercent) {
    static const WCHAR* const kStates[4] = {u"nor", u"pre", u"foc", u"dis"};
    int alpha = alphaPercent * 255 / 100;
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        WCHAR name[260];
        // At most 259 characters: a longer base is cut, and such a picture is not found.
        _snwprintf(name, 259, u"%s_%s.adb", base, kStates[i]);
        name[259] = u'\0';
        pictures[i] = PFL_GetAImage(skin, name, alpha);
        found += pictures[i] != nullptr;
    }
    return found;
}

}  // namespace toolkit
