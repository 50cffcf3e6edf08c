// leafread's bitmap resources (see skin_bitmaps.h).
#include "skin_bitmaps.h"

#include <iterator>

namespace leafread {
namespace {

// Binds each resource id to one fixed record, so tables can keep a record's address while the
// handle inside it changes with each load. The constructor writes the ids once; Load and Delete
// then touch only the handles, and Get finds a record by its id.
constexpr UINT kIds[] = {
    kBitmapLeftBackground, kBitmapBookmarkTab,  kBitmapDocumentsTab,
    kBitmapFilesTab,       kBitmapHome,         kBitmapSettingsTab,
    kBitmapAddBookmark,    kBitmapAutoscroll,   kBitmapRightBackground,
    kBitmapDecrease,       kBitmapDelete,       kBitmapDeleteAll,
    kBitmapDown,           kBitmapEnter,        kBitmapIncrease,
    kBitmapClose,          kBitmapUp,           kBitmapFolder,
    kBitmapStop,           kBitmapOptionHeader, kBitmapOptionBullet,
    kBitmapValueBox,       kBitmapSelectionBar, kBitmapArrows,
    kBitmapColourFrame,    kBitmapPageUp,       kBitmapPageDown,
};

}  // namespace

SkinBitmaps::SkinBitmaps() {
    static_assert(std::size(kIds) == kCount);
    for (int i = 0; i < kCount; ++i)
        m_bitmaps[i].resourceId = kIds[i];
}

SkinBitmaps::~SkinBitmaps() {
    Delete();
}

bool SkinBitmaps::Load(HINSTANCE instance) {
    // The earlier handles go first, since the loop below overwrites them and a second load would
    // leak them.
    Delete();
    bool complete = true;
    for (UIBITMAP& bitmap : m_bitmaps) {
        // A failed load leaves a null handle and the loop goes on, because this call stands before
        // the test of complete; one missing picture does not cost the others.
        bitmap.bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(bitmap.resourceId));
        complete = complete && bitmap.bitmap;
    }
    return complete;
}

void SkinBitmaps::Delete() {
    for (UIBITMAP& bitmap : m_bitmaps) {
        if (bitmap.bitmap)
            DeleteObject(bitmap.bitmap);
        bitmap.bitmap = nullptr;
    }
}

UIBITMAP* SkinBitmaps::Get(UINT id) {
    for (UIBITMAP& bitmap : m_bitmaps)
        if (bitmap.resourceId == id)
            return &bitmap;
    return &m_bitmaps[0];  // every id the tables use is in kIds
}

}  // namespace leafread
