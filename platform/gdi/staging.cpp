// Drawing with pixman on layouts it does not read (see staging.h).
#include "staging.h"

#include "blit.h"
#include "raster.h"

#include <new>
#include <vector>

namespace nemar::gdi {

// Lets one drawing callback work on any pixel layout. A native layout is drawn in place with a
// zero offset; any other is read into a 32-bit copy of the clip's extents, drawn there, and
// converted back span by span. NativeSource makes the matching copy for the surface being read
// from.
void DrawWithPixman(Surface& dest, const RegionData& clip,
                    const std::function<void(pixman_image_t*, int, int)>& draw) {
    if (clip.Empty())
        return;
    dest.NoteDamage(clip.Extents());
    if (pixman_image_t* image = dest.Image(true)) {
        ScopedClip scopedClip(image, clip);
        draw(image, 0, 0);
        return;
    }
    RECT box = clip.Extents();
    int width = box.right - box.left, height = box.bottom - box.top;
    std::shared_ptr<Surface> copy = Surface::Allocate(width, height, PixelFormat::Xrgb32());
    if (!copy)
        throw std::bad_alloc();
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        dest.ReadRow(box.left, box.top + y, width, row.data());
        copy->WriteRow(0, y, width, row.data());
    }
    // For a clip whose extents start at (100, 50), device pixel (103, 52) is (3, 2) in the copy,
    // so the clip must move too.
    RegionData local = clip;
    local.Translate(-box.left, -box.top);
    {
        ScopedClip scopedClip(copy->Image(true), local);
        draw(copy->Image(true), box.left, box.top);
    }
    // Only spans of the clip go back: pixels in the box but outside the clip keep their raw
    // values. No span is wider than the extents, so `row` is large enough.
    ForEachSpan(clip, [&](int y, int x0, int x1) {
        copy->ReadRow(x0 - box.left, y - box.top, x1 - x0, row.data());
        dest.WriteRow(x0, y, x1 - x0, row.data());
    });
}

// A copy is a snapshot, so later changes to `source` do not reach it.
std::shared_ptr<Surface> NativeSource(const std::shared_ptr<Surface>& source) {
    if (source->Format().Native())
        return source;
    std::shared_ptr<Surface> copy =
        Surface::Allocate(source->Width(), source->Height(), PixelFormat::Xrgb32());
    if (!copy)
        throw std::bad_alloc();
    std::vector<std::uint32_t> row(static_cast<std::size_t>(source->Width()));
    for (int y = 0; y < source->Height(); ++y) {
        source->ReadRow(0, y, source->Width(), row.data());
        copy->WriteRow(0, y, source->Width(), row.data());
    }
    return copy;
}

}  // namespace nemar::gdi
