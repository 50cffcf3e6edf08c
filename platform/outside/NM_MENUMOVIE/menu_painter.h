// Drawing one frame of the menu onto the 800 x 448 stage: the background, the page title, the
// tiles of the current screen with their icons and labels, the page arrows and dots. A stage
// without a movie is black.
#pragma once

#include "menu_fonts.h"
#include "menu_model.h"
#include "menu_motion.h"

#include <windef.h>

#include <string>

namespace menu_movie {

// Text heights on a tile, in pixels: the symbol, and the label at its largest and smallest. A
// label is drawn at the largest height that keeps it inside its box, kLabelMargin pixels in
// from the tile's sides, or at the smallest.
inline constexpr int kIconHeight = 60;
inline constexpr int kLabelHeight = 20;
inline constexpr int kSmallestLabelHeight = 12;
inline constexpr int kLabelMargin = 10;

// The box a tile's label is centred in.
RECT LabelBox(const RECT& tile);
// The height `label` is drawn at in a label box `width` pixels wide.
int LabelHeight(HDC dc, MenuFonts& fonts, const std::u16string& label, int width);

// `pressedSlot` is the tile under a finger that is still down (-1: none). The text is drawn in
// fonts from `fonts`, which keeps them for the next frame.
void PaintMenu(HDC dc, const MenuModel& model, const MenuMotion& motion, int pressedSlot,
               MenuFonts& fonts);

}  // namespace menu_movie
