// Drawing one frame of the menu onto the 800 x 448 stage: the background, the page title, the
// tiles of the current screen with their icons and labels, the page arrows and dots. A stage
// without a movie is black.
#pragma once

#include "menu_fonts.h"
#include "menu_model.h"
#include "menu_motion.h"

#include <windef.h>

namespace menu_movie {

// `pressedSlot` is the tile under a finger that is still down (-1: none). The text is drawn in
// fonts from `fonts`, which keeps them for the next frame.
void PaintMenu(HDC dc, const MenuModel& model, const MenuMotion& motion, int pressedSlot,
               MenuFonts& fonts);

}  // namespace menu_movie
