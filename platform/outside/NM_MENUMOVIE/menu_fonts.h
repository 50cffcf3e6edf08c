// The fonts the menu's frames are drawn with, made on first use and kept until the theme
// changes: a frame draws the page title, and an icon and a label on each tile, 25 times a second
// while the movie plays, and making those fonts anew for each frame cost more than drawing it.
#pragma once

#include <windef.h>

#include <vector>

namespace menu_movie {

class MenuFonts {
public:
    MenuFonts() = default;
    ~MenuFonts();
    MenuFonts(const MenuFonts&) = delete;
    MenuFonts& operator=(const MenuFonts&) = delete;

    // The menu's face at this pixel height and weight; null when GDI cannot make it (the text
    // is then left out). The font stays owned here: callers select it, never delete it.
    HFONT Get(int height, bool bold);
    // Lets every font go; a new theme starts with none.
    void Clear();
    // How many fonts are kept.
    int Count() const { return static_cast<int>(m_fonts.size()); }

private:
    struct Kept {
        int height;
        bool bold;
        HFONT font;
    };
    std::vector<Kept> m_fonts;
};

}  // namespace menu_movie
