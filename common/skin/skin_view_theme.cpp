// The view operations of the audio player's build: the theme colours from the registry and the
// text setters that do not invalidate.
#include "skin/skin_view.h"

#include "device/registry_helpers.h"

namespace skin {
namespace {

struct ThemeColorValue {
    const WCHAR* name;
    COLORREF defaultColor;  // as stored: 0x00BBGGRR
};
// The position in this table is the index ThemeColor takes, so inserting or reordering entries
// changes which colour a caller gets. Red is the lowest byte: 0x07E69A is red 0x9A, green 0xE6,
// blue 0x07.
constexpr ThemeColorValue kThemeColors[CSkinView::kThemeColorCount] = {
    {u"Left_Top_Title", 0xECECEC},
    {u"Right_Top_Title", 0x07E69A},
    {u"Right_List", 0xECECEC},
    {u"Right_Select_List", 0x382507},
    {u"Right_Setting_Box", 0xFFE7B2},
    {u"Left_List", 0xECECEC},
    {u"Left_Select_List", 0x382507},
    {u"Left_Setting_Title", 0xD5D5D5},
    {u"Left_Setting_List", 0xE9E4DD},
    {u"Left_Setting_Value", 0xFFE7B2},
    {u"Left_Radio_Freq", 0x07E69A},
    {u"Left_Radio_Preset", 0xFFFFFF},
    {u"Etc", 0xE9E4DD},
};

}  // namespace

void CSkinView::LoadThemeColors() {
    for (size_t i = 0; i < kThemeColorCount; ++i) {
        // Preset so that a colour is stored even if the read leaves the variable untouched.
        DWORD value = kThemeColors[i].defaultColor;
        RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\FONT", kThemeColors[i].name,
                            &value, kThemeColors[i].defaultColor);
        m_themeColors[i] = value;
    }
}

bool CSkinView::SetControlTextAll(int id, std::u16string_view text) {
    CSkinStore* store = CSkinStore::Current();
    // A missing store and an unknown id both answer false. The changed control's record is not
    // asked for, so repainting is left to the caller.
    return store && store->SetControlTextAll(id, text, nullptr, nullptr);
}

bool CSkinView::SetControlTextOnly(int id, std::u16string_view text) {
    CSkinStore* store = CSkinStore::Current();
    return store && store->SetControlText(id, text, nullptr, nullptr);
}

}  // namespace skin
