// Where the up and down keys take the focus: between pages while the focus is in the left
// menu, between rows while it is on a row, skipping the pages and rows the model lacks.
// Pure functions of the model, the page and the row, so the table of skips can be read and
// tested on its own.
#pragma once

#include <windows.h>

namespace setdesk {

struct Focus {
    int page;
    int row;  // 0: the left menu
};

// key: 111 up or 112 down; any other key leaves the focus as it is.
Focus MoveFocus(DWORD modelId, Focus focus, int key);

// The row the move-right button focuses from the left menu: row 1, none on the Information
// page, and the HDMI row on a TV page without the analog rows.
int FirstRowOf(DWORD modelId, int page);

}  // namespace setdesk
