// Where the entries of a popup menu go (folder: platform/outside/qvevl): entries run down a
// column; an entry with the column-break flag starts the next column to the right; separators
// are thinner rows. Pure arithmetic over sizes, so the tests give sizes and read rectangles.
#pragma once

#include "qvevl/qv_rect.h"

#include <windef.h>

#include <vector>

namespace qvevl {

struct PopupEntrySize {
    bool separator = false;
    bool columnBreak = false;
    int pictureWidth = 0;  // the wider of the entry's two pictures
    int pictureHeight = 0;
    int textWidth = 0;
};

struct PopupMetrics {
    int entryHeight = 40;  // at least; a taller picture makes the row taller
    int separatorHeight = 13;
    int padding = 8;      // before, between and after the check, picture and text
    int checkWidth = 16;  // the column of check marks
};

struct PopupLayout {
    int width = 0;  // the whole popup, a one-pixel frame included
    int height = 0;
    std::vector<Rect> entries;  // relative to the popup's top left corner
    // Where each entry's parts start, relative to its row: the picture, then the text.
    int pictureX = 0;
    int textX = 0;
};

PopupLayout LayOutPopup(const std::vector<PopupEntrySize>& entries, const PopupMetrics& metrics);

// The popup's top left corner for Track's flags at x, y, kept on a screen of screenWidth x
// screenHeight: TPM_CENTERALIGN (4) centres it on x, TPM_RIGHTALIGN (8) ends it at x, else it
// starts at x; TPM_BOTTOMALIGN (32) ends it at y, TPM_VCENTERALIGN (16) centres it, else it
// starts at y. deskpal tracks with 32 and scribble with 36 at the top of their command bars,
// so their popups open upwards above the button.
POINT PlacePopup(UINT flags, int x, int y, int width, int height, int screenWidth,
                 int screenHeight);

}  // namespace qvevl
