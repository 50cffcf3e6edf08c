// Loading and drawing the pop-ups' bitmaps; each draw loads the bitmap afresh and deletes it,
// so no picture stays in memory between paints.
#include "popups/popup_art.h"

#include "device/drawing_helpers.h"

namespace popup_art {

namespace {

// The loaded bitmap of one draw.
class LoadedBitmap {
public:
    LoadedBitmap(HINSTANCE instance, int id)
        : m_bitmap(LoadBitmapW(instance, MAKEINTRESOURCEW(id))) {}
    ~LoadedBitmap() {
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    // A copy would own the same handle, and the second destructor would delete it again.
    LoadedBitmap(const LoadedBitmap&) = delete;
    LoadedBitmap& operator=(const LoadedBitmap&) = delete;

    HBITMAP Get() const { return m_bitmap; }
    std::optional<SIZE> Size() const {
        BITMAP info{};
        // GetObjectW returns 0 on failure, so a missing bitmap and an unreadable one both come
        // back as nullopt.
        if (!m_bitmap || GetObjectW(m_bitmap, sizeof info, &info) == 0)
            return std::nullopt;
        return SIZE{info.bmWidth, info.bmHeight};
    }

private:
    HBITMAP m_bitmap;
};

}  // namespace

std::optional<SIZE> BitmapSize(HINSTANCE instance, int id) {
    // The temporary lives until the end of the full expression, so the size is read before the
    // bitmap is deleted.
    return LoadedBitmap(instance, id).Size();
}

bool DrawBitmapCell(HDC dc, HINSTANCE instance, int id, const RECT& dest, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight) {
    LoadedBitmap bitmap(instance, id);
    if (!bitmap.Get())
        return false;
    // A negative source size means the size of dest, which copies without scaling: a dest of 0, 0,
    // 48, 48 takes 48 x 48 pixels from the source point.
    const int width = sourceWidth < 0 ? dest.right - dest.left : sourceWidth;
    const int height = sourceHeight < 0 ? dest.bottom - dest.top : sourceHeight;
    DrawTransparent(dc, bitmap.Get(), dest.left, dest.top, dest.right, dest.bottom, sourceX,
                    sourceY, width, height);
    return true;
}

bool DrawBitmapCentred(HDC dc, HINSTANCE instance, int id, const RECT& area) {
    LoadedBitmap bitmap(instance, id);
    std::optional<SIZE> size = bitmap.Size();
    if (!size)
        return false;
    // Half the spare room goes on each side: 100 px in an 800 px area start at 350. A bitmap wider
    // than the area starts left of it, 820 px at -10.
    const int left = area.left + (area.right - area.left - size->cx) / 2;
    const int top = area.top + (area.bottom - area.top - size->cy) / 2;
    DrawTransparent(dc, bitmap.Get(), left, top, left + size->cx, top + size->cy, 0, 0,
                    size->cx, size->cy);
    return true;
}

}  // namespace popup_art
