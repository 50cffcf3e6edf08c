// Colour-keyed copies: TransparentBlt and the device's TransparentImage, whose source is a DC
// or a bitmap. The source is stretched to the destination (nearest pixel) and its pixels of
// the key colour are left out.
#include "api_guard.h"
#include "blit.h"
#include "device_context.h"
#include "raster.h"

#include <vector>

namespace nemar::gdi {

namespace {

// The key as the source shows it: a 16-bit source stores the key rounded to its layout, so
// the comparison uses the rounded colour. Indexed sources compare their table colours.
std::uint32_t KeyInSource(const Surface& source, COLORREF key) {
    // The masks here and in KeyedCopy drop the top byte, so alpha never decides whether a pixel
    // matches the key.
    if (source.Format().Indexed())
        return ArgbFromColor(key) & 0xFFFFFF;
    // Keys that differ only in bits the source layout drops become the same value here and leave
    // out the same pixels.
    return source.ArgbFromPixel(source.PixelFromColor(key)) & 0xFFFFFF;
}

// Shared by both entry points, which run it inside Guarded because it can throw std::bad_alloc.
// `sourceOrigin` moves the source coordinates into surface coordinates, and `sourceBk` goes to the
// sampler's colours.
BOOL KeyedCopy(DeviceContext& dest, int x, int y, int width, int height,
               const std::shared_ptr<Surface>& sourceSurface, POINT sourceOrigin, COLORREF sourceBk,
               int sourceX, int sourceY, int sourceWidth, int sourceHeight, COLORREF key) {
    // Negative sizes fail here, so neither rectangle can ask for a mirrored copy. Zero passes this
    // test.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With a source origin of 10, a `sourceX` of 5 reads from surface column 15. Only the
    // destination's position goes through its DC's mapping; width and height are used as given.
    std::optional<BlitGeometry> g = BlitGeometry::FromSigned(
        dest.DeviceX(x), dest.DeviceY(y), width, height, sourceX + sourceOrigin.x,
        sourceY + sourceOrigin.y, sourceWidth, sourceHeight);
    // No geometry means nothing to draw, which counts as success.
    if (!g)
        return TRUE;
    Surface& target = dest.Target();
    const Surface* source = sourceSurface.get();
    std::shared_ptr<Surface> copy;
    // Two DCs can share one surface, so the surfaces are compared, not the handles. Without a
    // snapshot, a copy one row down would write row 1 and then read it back as the source of row
    // 2.
    if (source == &target) {
        copy = Surface::Allocate(source->Width(), source->Height(), source->Format());
        if (!copy)
            throw std::bad_alloc();
        std::vector<std::uint32_t> row(static_cast<std::size_t>(source->Width()));
        for (int j = 0; j < source->Height(); ++j) {
            source->ReadRawRow(0, j, source->Width(), row.data());
            copy->WriteRawRow(0, j, source->Width(), row.data());
        }
        source = copy.get();
    }
    // Pixels are written only where the DC's clip, the destination rectangle and the part the
    // source covers all overlap.
    RegionData clip = dest.EffectiveClip();
    clip.IntersectRect(g->dstX, g->dstY, g->dstX + g->dstW, g->dstY + g->dstH);
    clip.Intersect(CoveredBySource(*g, *source));
    MonoColors colors{dest.State().textColor, dest.State().bkColor, sourceBk};
    // The damage is the clip's bounding box, so it can include pixels that the key or the clip's
    // shape leaves unchanged.
    target.NoteDamage(clip.Extents());
    SourceSampler sampler(*source, target, *g, colors);
    const std::uint32_t keyArgb = KeyInSource(*source, key);
    std::vector<std::uint32_t> span;
    ForEachSpan(clip, [&](int row, int x0, int x1) {
        const std::uint32_t* s = sampler.Row(row, x0, x1);
        span.resize(static_cast<std::size_t>(x1 - x0));
        // The destination's own pixels are loaded first, so those skipped for the key are written
        // back unchanged with the rest of the span.
        target.ReadRawRow(x0, row, x1 - x0, span.data());
        for (int i = 0; i < x1 - x0; ++i) {
            // With a magenta key, a sample of 0xFFFF00FF masks to 0xFF00FF, matches, and leaves
            // the destination pixel as it was.
            if ((s[i] & 0xFFFFFF) != keyArgb)
                span[static_cast<std::size_t>(i)] = target.PixelFromArgb(s[i]);
        }
        target.WriteRawRow(x0, row, x1 - x0, span.data());
    });
    return TRUE;
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, UINT keyColor) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<DeviceContext> to = FindDc(dest);
        std::shared_ptr<DeviceContext> from = to ? FindDc(source) : nullptr;
        if (!to || !from)
            return FALSE;
        return KeyedCopy(*to, x, y, width, height, from->SharedTarget(), from->LogicalOrigin(),
                         from->State().bkColor, sourceX, sourceY, sourceWidth, sourceHeight,
                         keyColor);
    });
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF keyColor) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<DeviceContext> to = FindDc(dest);
        if (!to)
            return FALSE;
        std::shared_ptr<GdiObject> object = FindObject(source);
        // The kind is checked before each static_cast, since a handle can name any sort of GDI
        // object.
        if (object && object->Kind() == ObjectKind::Bitmap) {
            auto& bitmap = static_cast<Bitmap&>(*object);
            // A bare bitmap has no DC to supply an origin or a background colour, so it is read
            // from (0, 0) with white as the background.
            return KeyedCopy(*to, x, y, width, height, bitmap.SharedPixels(), POINT{0, 0},
                             RGB(255, 255, 255), sourceX, sourceY, sourceWidth, sourceHeight,
                             keyColor);
        }
        if (object && object->Kind() == ObjectKind::Dc) {
            auto& from = static_cast<DeviceContext&>(*object);
            return KeyedCopy(*to, x, y, width, height, from.SharedTarget(), from.LogicalOrigin(),
                             from.State().bkColor, sourceX, sourceY, sourceWidth, sourceHeight,
                             keyColor);
        }
        // Reached when the handle finds no object, or one that is neither a bitmap nor a DC.
        SetInvalidHandle();
        return FALSE;
    });
}
