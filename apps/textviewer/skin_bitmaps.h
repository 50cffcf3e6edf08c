// leafread's bitmap resources: the tab bar's button faces (two 55-pixel halves, normal and
// pressed), the column backgrounds and the option panel's pictures, loaded by id from the
// program's resources when the skin loads and again when the theme changes.
#pragma once

#include "uikit/ui_records.h"

#include <windows.h>

namespace leafread {

// Ids of the bitmaps.
enum SkinBitmapId : UINT {
    kBitmapLeftBackground = 602,
    kBitmapBookmarkTab = 603,
    kBitmapDocumentsTab = 604,
    kBitmapFilesTab = 605,
    kBitmapHome = 606,
    kBitmapSettingsTab = 607,
    kBitmapAddBookmark = 608,
    kBitmapAutoscroll = 609,
    kBitmapRightBackground = 610,
    kBitmapDecrease = 611,
    kBitmapDelete = 612,
    kBitmapDeleteAll = 613,
    kBitmapDown = 614,
    kBitmapEnter = 615,
    kBitmapIncrease = 616,
    kBitmapClose = 617,
    kBitmapUp = 618,
    kBitmapFolder = 620,
    kBitmapStop = 621,
    kBitmapOptionHeader = 622,
    kBitmapOptionBullet = 625,
    kBitmapValueBox = 626,
    kBitmapSelectionBar = 627,
    kBitmapArrows = 628,
    kBitmapColourFrame = 629,
    kBitmapPageUp = 634,
    kBitmapPageDown = 635,
};

class SkinBitmaps {
public:
    SkinBitmaps();
    ~SkinBitmaps();
    SkinBitmaps(const SkinBitmaps&) = delete;
    SkinBitmaps& operator=(const SkinBitmaps&) = delete;

    // Deletes the loaded bitmaps and loads them again; false when one is missing.
    bool Load(HINSTANCE instance);
    void Delete();
    // The record of an id (its handle null until loaded); stays at its address.
    UIBITMAP* Get(UINT id);

private:
    static constexpr int kCount = 27;
    UIBITMAP m_bitmaps[kCount]{};
};

}  // namespace leafread
