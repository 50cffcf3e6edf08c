// Draws a list into the host's memory DC: the title bar (the folder's name, or the root label
// at the top level and on lists without folders) and the rows from the top row down, the
// current row on the selection bar, marked rows greyed, folders with their sign, bookmarks with
// their position, and in edit mode each row's tick box.
#pragma once

#include "list_look.h"
#include "list_model.h"

#include <windef.h>

#include <string>

namespace nm_list {

struct PaintRequest {
    HDC dc;
    RECT panel;  // the list's place in the host window
    HFONT font;  // may be null: the DC's own font
    bool editMode;
};

void PaintList(const PaintRequest& request, const ListModel& list, const ListLook& look);

// The text a bookmark row shows after its name: a text file's place as a percentage of its
// size, anything else's position as a time (m:ss, or h:mm:ss from an hour on).
std::u16string BookmarkText(const ListEntry& entry);

}  // namespace nm_list
