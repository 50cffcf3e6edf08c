// A DIALOG or DIALOGEX template as the resource compiler stores it, read into plain values.
// Reading checks every length against the resource's size, so a broken template is refused
// rather than read past its end.
#pragma once

#include <windef.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nemar::dialogs {

// A name or an ordinal, as templates give menus, classes and control titles.
struct NameOrOrdinal {
    std::u16string name;
    WORD ordinal = 0;  // used when name is empty and hasOrdinal is set
    bool hasOrdinal = false;
};

struct DialogFont {
    int pointSize = 0;
    int weight = 0;  // 0 in a DIALOG template: normal
    bool italic = false;
    BYTE charset = 1;  // DEFAULT_CHARSET
    std::u16string face;
};

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    int id = 0;
    NameOrOrdinal windowClass;  // ordinals 0x80..0x85 name the predefined classes
    NameOrOrdinal title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string title;
    std::optional<DialogFont> font;  // with DS_SETFONT
    std::vector<DialogItem> items;
};

// Reads a template of either form; nothing when it is truncated or inconsistent.
std::optional<DialogTemplate> ReadDialogTemplate(const void* data, std::size_t size);

// The class name a predefined-class ordinal (0x80 BUTTON .. 0x85 COMBOBOX) stands for; empty for
// another ordinal.
std::u16string PredefinedClassName(WORD ordinal);

}  // namespace nemar::dialogs
