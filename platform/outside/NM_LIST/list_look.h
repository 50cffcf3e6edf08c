// How a list looks: the panel's geometry (a title bar, then rows) and its colours, read from the
// skin colours of HKLM "NEMAR\CONFIG\FONT" as the programs' toolkit reads them, and changed by
// the host's SetColor.
#pragma once

#include <windef.h>

#include <array>

namespace nm_list {

inline constexpr int kTitleHeight = 40;
inline constexpr int kRowHeight = 44;
inline constexpr int kIndent = 10;  // pixels of margin left and right of the texts

// SetColor's indexes.
enum ColorIndex : int {
    kColorText = 0,
    kColorBackground = 1,
    kColorSelectedText = 2,
    kColorLines = 5,
    kColorTitle = 7,
    kColorSelectedBar = 8,
    kColorCount = 10,
};

struct ListLook {
    std::array<COLORREF, kColorCount> colors{};
    COLORREF greyed = 0x808080;  // marked items
};

// The defaults with the stored skin colours: "Right_List" the text and the selection bar,
// "Right_Select_List" the selected text, "Right_Top_Title" the title.
ListLook ReadListLook();

// Rows that fit below the title of a panel this high (at least 1).
int RowsShown(int panelHeight);

}  // namespace nm_list
