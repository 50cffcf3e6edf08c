// Reads the list colours. The values are COLORREFs (0x00BBGGRR) of four bytes; a value of
// another size keeps its default.
#include "list_look.h"

#include <windows.h>

#include <algorithm>

namespace nm_list {
namespace {

constexpr WCHAR kFontKey[] = u"NEMAR\\CONFIG\\FONT";

struct StoredColor {
    const WCHAR* name;
    COLORREF fallback;
    int indexes[2];  // the SetColor indexes it fills; -1 for none
};

const StoredColor kStoredColors[] = {
    {u"Right_List", 0xECECEC, {kColorText, kColorSelectedBar}},
    {u"Right_Select_List", 0x382507, {kColorSelectedText, -1}},
    {u"Right_Top_Title", 0x07E69A, {kColorTitle, -1}},
};

}  // namespace

ListLook ReadListLook() {
    ListLook look;
    look.colors.fill(0);
    look.colors[kColorBackground] = 0x262626;
    look.colors[kColorLines] = 0x4A4A4A;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFontKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        key = nullptr;
    for (const StoredColor& stored : kStoredColors) {
        COLORREF color = stored.fallback;
        DWORD value = 0, size = sizeof value;
        if (key &&
            RegQueryValueExW(key, stored.name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            size == sizeof value)
            color = value;
        for (int index : stored.indexes)
            if (index >= 0)
                look.colors[index] = color;
    }
    if (key)
        RegCloseKey(key);
    return look;
}

int RowsShown(int panelHeight) {
    return std::max(1, (panelHeight - kTitleHeight) / kRowHeight);
}

}  // namespace nm_list
