// Settings the small toolkit programs (recorder, file browser, text viewer, updater) share:
// the theme folder, the button-sound switch, the default font and the list colours, read from
// HKLM "NEMAR\CONFIG".
//
// Programs include this as "uikit/program_settings.h".
#pragma once

#include <windows.h>

// The list colours of the small programs' screens (0x00BBGGRR), in the order of their
// registry values under HKLM "NEMAR\CONFIG\FONT".
struct SkinColors {
    COLORREF leftTopTitle;      // "Left_Top_Title"
    COLORREF rightTopTitle;     // "Right_Top_Title"
    COLORREF rightList;         // "Right_List"
    COLORREF rightSelectList;   // "Right_Select_List"
    COLORREF rightSettingBox;   // "Right_Setting_Box"
    COLORREF leftList;          // "Left_List"
    COLORREF leftSelectList;    // "Left_Select_List"
    COLORREF leftSettingTitle;  // "Left_Setting_Title"
    COLORREF leftSettingList;   // "Left_Setting_List"
    COLORREF leftSettingValue;  // "Left_Setting_Value"
    COLORREF etc;               // "Etc"
};
static_assert(sizeof(SkinColors) == 11 * sizeof(COLORREF));

// HKLM "NEMAR\CONFIG\Display" "Theme Path" as a malloc'd string the caller frees; when the value
// is missing, "\Program Files\NemarApp\Skin\Default" is stored there first. Null only when the
// registry cannot hold the value either.
WCHAR* GetThemePath();

// HKLM "NEMAR\CONFIG\Sound" "Button Sound": the stored switch, or 0 when it is missing (or
// stored as 65535, the "not set" mark).
DWORD GetButtonSoundSetting();

// Face "Gulim", height 12, width 0, weight 700, each replaced by the value stored under HKLM
// "NEMAR\CONFIG\FONT\Default" ("FaceName", "Height", "Width", "Weight") when there is one. Only
// those four fields are written; the face is always terminated. Nothing for null.
void LoadDefaultFont(LOGFONTW* font);

// The defaults, each replaced by its stored value. Nothing for null.
void LoadSkinColors(SkinColors* colors);
