// The menu description: what a menu movie holds for this control. A movie file is a short
// UTF-8 (or UTF-16LE with byte-order mark) text of our own that names the theme colours, the
// grid of tiles and the pages of entries; each entry raises one command word when tapped and
// may be shown only while host-set variables hold given values.
//
//     nemar-menu 1
//     # comment
//     colours background=#0B1A2E,#1F4E79 tile=#16324F pressed=#2E6DA4 label=#FFFFFF
//             icon=#F5F7FA accent=#F5A623 title=#DDE8F5          (one line)
//     grid 4x2
//     page "Media"
//     item RUN_MUSIC "Music" icon="♫"
//     item RUN_DMB "DMB" icon="▣" when VisibleDMB=Y
//     item RUN_GOSTOP "GoStop" when OverseasVersion!=Y
//
// The first line that is not blank or a comment must be "nemar-menu 1"; otherwise the text is
// not a description. A later line that does not read is skipped alone, so one mistake in a
// theme does not lose the whole menu. Parsing knows nothing of files, windows or COM.
#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace menu_movie {

// Bounds that keep a hostile or broken file from growing the menu without end.
inline constexpr std::size_t kMaxPages = 32;
inline constexpr std::size_t kMaxItemsPerPage = 64;
inline constexpr std::size_t kMaxTextLength = 64;  // words, labels, icons, variable names
inline constexpr int kMaxColumns = 6;
inline constexpr int kMaxRows = 4;

// "when NAME=VALUE" (equal) or "when NAME!=VALUE" (not equal). A variable the host never set
// counts as the empty string.
struct Condition {
    std::u16string variable;
    std::u16string value;
    bool equal = true;

    bool operator==(const Condition&) const = default;
};

struct MenuItem {
    std::u16string word;   // raised with "COMMAND", exactly as written
    std::u16string label;
    std::u16string icon;   // a short text drawn large (a symbol); empty: the label's first letter
    std::vector<Condition> conditions;  // all must hold for the entry to show

    bool operator==(const MenuItem&) const = default;
};

struct MenuPage {
    std::u16string title;
    std::vector<MenuItem> items;

    bool operator==(const MenuPage&) const = default;
};

struct MenuColours {
    COLORREF backgroundTop = RGB(11, 26, 46);
    COLORREF backgroundBottom = RGB(31, 78, 121);
    COLORREF tile = RGB(22, 50, 79);
    COLORREF pressed = RGB(46, 109, 164);
    COLORREF label = RGB(255, 255, 255);
    COLORREF icon = RGB(245, 247, 250);
    COLORREF accent = RGB(245, 166, 35);
    COLORREF title = RGB(221, 232, 245);

    bool operator==(const MenuColours&) const = default;
};

struct MenuDescription {
    MenuColours colours;
    int columns = 4;
    int rows = 2;
    std::vector<MenuPage> pages;

    bool operator==(const MenuDescription&) const = default;
};

// The description in `text`, or nullopt when the text does not start with the signature line.
std::optional<MenuDescription> ParseMenuDescription(std::u16string_view text);

// The description in a file's bytes: UTF-16LE when they start with FF FE, else UTF-8 (a UTF-8
// byte-order mark is skipped).
std::optional<MenuDescription> ParseMenuBytes(std::string_view bytes);

// The menu the control shows when a movie exists but holds no description of ours.
const MenuDescription& BuiltinMenu();

// The variables the description's conditions name, each once, in the order they first appear.
std::vector<std::u16string> ConditionVariables(const MenuDescription& description);

}  // namespace menu_movie
