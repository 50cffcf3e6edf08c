// The power-off pop-up's geometry and texts (see powerdown_layout.h).
#include "powerdown_layout.h"

#include <winnls.h>

#include <algorithm>

namespace powerdown {

namespace {

// Works out where the pop-up sits, which button holds a point and which font face its texts use.
// The position and the hit test are plain arithmetic on the header's constants. The face comes
// from the registry and falls back on a choice by system language, so a caller always gets a name
// to use.
constexpr WCHAR kFontKey[] = u"NEMAR\\CONFIG\\FONT\\Default";
// The face is kept in a field of 260 characters, its terminator included.
constexpr DWORD kFaceChars = 260;

}  // namespace

POINT PopupOrigin(int screenWidth, int screenHeight) {
    return {(screenWidth - kPopupWidth) / 2, (screenHeight - kCentringHeight) / 2};
}

// The right and bottom edges lie outside the button. kNoButton and other numbers out of range are
// refused before they can index kButtonRects.
bool InButton(int button, int x, int y) {
    if (button < 0 || button > kSleepButton)
        return false;
    const RECT& r = kButtonRects[button];
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int ButtonAt(int x, int y) {
    for (int button = kCloseButton; button <= kSleepButton; ++button) {
        if (InButton(button, x, y))
            return button;
    }
    return kNoButton;
}

// A LANGID holds the primary language in its low ten bits and the sub-language above them: 0x0C04
// gives 4 and 3, hence Arial, while 0x0804 gives 4 and 2, hence Tahoma.
std::u16string DefaultFaceFor(LANGID language) {
    WORD primary = PRIMARYLANGID(language);
    WORD sub = SUBLANGID(language);
    switch (primary) {
    case 7:
    case 9:
    case 13:
    case 25:
        return u"Tahoma";
    case 4:
        return sub == 1 || sub == 2 ? u"Tahoma" : u"Arial";
    case 17:
        return u"ＭＳ ゴシック";
    case 18:
        return u"굴림";
    default:
        return u"Arial";
    }
}

std::u16string PopupFontFace() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFontKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD size = 0;
        std::u16string face;
        if (RegQueryValueExW(key, u"FaceName", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            // The extra character stays zero, so the search for the end below works even when the
            // value was stored without a terminator.
            face.resize(size / sizeof(WCHAR) + 1);
            if (RegQueryValueExW(key, u"FaceName", nullptr, &type,
                                 reinterpret_cast<BYTE*>(face.data()), &size) != ERROR_SUCCESS)
                face.clear();
        }
        RegCloseKey(key);
        face.resize(std::min(face.find(u'\0'), face.size()));
        // A longer face is cut to its field, as the stored value is read into one.
        if (face.size() > kFaceChars - 1)
            face.resize(kFaceChars - 1);
        if (!face.empty())
            return face;
    }
    // Reached when the key or value is missing, is not a REG_SZ, cannot be read or is empty.
    return DefaultFaceFor(GetSystemDefaultLangID());
}

}  // namespace powerdown
