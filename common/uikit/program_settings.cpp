// The small programs' shared settings readers. They read only, except GetThemePath, which
// stores the default theme folder the first time it is asked for.
#include "uikit/program_settings.h"

#include "uikit/registry_read_key.h"
#include "uikit/ui_registry.h"

#include "device/registry_helpers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\Display";
constexpr WCHAR kThemePathName[] = u"Theme Path";
constexpr WCHAR kDefaultThemePath[] = u"\\Program Files\\NemarApp\\Skin\\Default";

constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\Sound";
// Not a switch position: GetButtonSoundSetting passes it as the fallback of its read and turns it
// into 0 afterwards.
constexpr DWORD kButtonSoundUnset = 0xFFFF;

constexpr WCHAR kFontKey[] = u"NEMAR\\CONFIG\\FONT";
constexpr WCHAR kDefaultFontKey[] = u"NEMAR\\CONFIG\\FONT\\Default";

struct ColorValue {
    const WCHAR* name;
    COLORREF SkinColors::*field;
    COLORREF defaultColor;
};

// LoadSkinColors walks this table twice, once for the defaults and once for the stored values, so
// a field without a row here is never written. The colours have blue in the high byte: 0xFFE7B2 is
// red 0xB2, green 0xE7, blue 0xFF.
const ColorValue kColorValues[] = {
    {u"Left_Top_Title", &SkinColors::leftTopTitle, 0xECECEC},
    {u"Right_Top_Title", &SkinColors::rightTopTitle, 0x07E69A},
    {u"Right_List", &SkinColors::rightList, 0xECECEC},
    {u"Right_Select_List", &SkinColors::rightSelectList, 0x382507},
    {u"Right_Setting_Box", &SkinColors::rightSettingBox, 0xFFE7B2},
    {u"Left_List", &SkinColors::leftList, 0xECECEC},
    {u"Left_Select_List", &SkinColors::leftSelectList, 0x382507},
    {u"Left_Setting_Title", &SkinColors::leftSettingTitle, 0xD5D5D5},
    {u"Left_Setting_List", &SkinColors::leftSettingList, 0xE9E4DD},
    {u"Left_Setting_Value", &SkinColors::leftSettingValue, 0xFFE7B2},
    {u"Etc", &SkinColors::etc, 0xE9E4DD},
};

// Clearing the whole array first supplies the terminator, because at most 31 of the 32 characters
// are copied. A face of 40 characters keeps its first 31.
void SetFace(LOGFONTW* font, const WCHAR* face) {
    size_t length = std::min<size_t>(wcslen(face), LF_FACESIZE - 1);
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    std::memcpy(font->lfFaceName, face, length * sizeof(WCHAR));
}

}  // namespace

WCHAR* GetThemePath() {
    if (WCHAR* path = RegReadStringAlloc(HKEY_LOCAL_MACHINE, kDisplayKey, kThemePathName, nullptr))
        return path;
    RegCreateWriteString(HKEY_LOCAL_MACHINE, kDisplayKey, kThemePathName, kDefaultThemePath);
    // Reads the value back instead of returning the constant, so the caller gets a string it can
    // free on both paths.
    return RegReadStringAlloc(HKEY_LOCAL_MACHINE, kDisplayKey, kThemePathName, nullptr);
}

DWORD GetButtonSoundSetting() {
    DWORD value = RegReadDword(HKEY_LOCAL_MACHINE, kSoundKey, u"Button Sound", kButtonSoundUnset);
    // One comparison covers a missing value and a stored 65535; another number, such as 1, passes
    // through unchanged.
    return value == kButtonSoundUnset ? 0 : value;
}

void LoadDefaultFont(LOGFONTW* font) {
    if (!font)
        return;
    // The defaults go in before the registry is touched, so each early return or failed read below
    // leaves a usable font.
    SetFace(font, u"Gulim");
    font->lfHeight = 12;
    font->lfWidth = 0;
    font->lfWeight = 700;
    uikit::RegistryReadKey key(HKEY_LOCAL_MACHINE, kDefaultFontKey);
    if (!key.Get())
        return;
    // At most 64 bytes of face, read aside: a face stored without its terminator (or cut at
    // the buffer's end) is terminated before it reaches the LOGFONT.
    WCHAR face[LF_FACESIZE + 1] = {};
    // The size is in bytes, 32 * 2 = 64, one character less than the zeroed buffer holds. A longer
    // value makes the query fail, and the default face stays.
    DWORD size = LF_FACESIZE * sizeof(WCHAR);
    if (RegQueryValueExW(key.Get(), u"FaceName", nullptr, nullptr, reinterpret_cast<BYTE*>(face),
                         &size) == ERROR_SUCCESS)
        SetFace(font, face);
    // The results can be ignored: a failed read leaves its field alone, so each default survives
    // independently of the others.
    key.ReadFour(u"Height", &font->lfHeight);
    key.ReadFour(u"Width", &font->lfWidth);
    key.ReadFour(u"Weight", &font->lfWeight);
}

void LoadSkinColors(SkinColors* colors) {
    if (!colors)
        return;
    // The defaults are complete before the key is opened; without the key the caller still gets
    // all the colours.
    for (const ColorValue& value : kColorValues)
        colors->*value.field = value.defaultColor;
    uikit::RegistryReadKey key(HKEY_LOCAL_MACHINE, kFontKey);
    if (!key.Get())
        return;
    for (const ColorValue& value : kColorValues)
        key.ReadFour(value.name, &(colors->*value.field));
}
