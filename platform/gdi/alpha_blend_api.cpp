// AlphaBlend: the source over the destination with a constant alpha and, with AC_SRC_ALPHA,
// the source's per-pixel alpha. Colours of a per-pixel-alpha source are premultiplied, so this
// is pixman's OVER operator with the constant alpha as a solid mask.
#include "api_guard.h"
#include "blit.h"
#include "device_context.h"
#include "staging.h"

namespace nemar::gdi {

namespace {

bool InsideSurface(const Surface& surface, int x, int y, int width, int height) {
    return x >= 0 && y >= 0 && x + width <= surface.Width() && y + height <= surface.Height();
}

BOOL Blend(DeviceContext& dest, int x, int y, int width, int height, DeviceContext& source,
           int sourceX, int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    POINT origin = source.LogicalOrigin();
    sourceX += origin.x;
    sourceY += origin.y;
    // The device refuses mirroring, other operators and source rectangles that leave the
    // source; a caller that falls back to another way of drawing relies on the refusal.
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || sourceWidth < 0 ||
        sourceHeight < 0 ||
        !InsideSurface(source.Target(), sourceX, sourceY, sourceWidth, sourceHeight)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<BlitGeometry> g = BlitGeometry::FromSigned(
        dest.DeviceX(x), dest.DeviceY(y), width, height, sourceX, sourceY, sourceWidth,
        sourceHeight);
    if (!g || blend.SourceConstantAlpha == 0)
        return TRUE;
    RegionData clip = dest.EffectiveClip();
    clip.IntersectRect(g->dstX, g->dstY, g->dstX + g->dstW, g->dstY + g->dstH);
    if (clip.Empty())
        return TRUE;

    std::shared_ptr<Surface> from = NativeSource(source.SharedTarget());
    // A copy when source and destination share memory, so blended pixels are not read again.
    if (from.get() == &dest.Target()) {
        std::shared_ptr<Surface> copy = Surface::Allocate(from->Width(), from->Height(),
                                                          from->Format());
        if (!copy)
            throw std::bad_alloc();
        pixman_image_composite32(PIXMAN_OP_SRC, from->Image(true), nullptr, copy->Image(true), 0,
                                 0, 0, 0, 0, 0, from->Width(), from->Height());
        from = copy;
    }
    // Per-pixel alpha needs a 32-bit source; any other source blends as opaque.
    bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) && from->Format().bitsPerPixel == 32;
    pixman_image_t* sourceImage = from->Image(perPixel);
    pixman_image_t* mask = nullptr;
    if (blend.SourceConstantAlpha != 255) {
        auto alpha = static_cast<std::uint16_t>(blend.SourceConstantAlpha * 0x101);
        pixman_color_t color{0, 0, 0, alpha};
        mask = pixman_image_create_solid_fill(&color);
        if (!mask)
            throw std::bad_alloc();
    }
    bool bilinear = StretchModeFilters(dest.State().stretchMode);
    DrawWithPixman(dest.Target(), clip, [&](pixman_image_t* image, int dx, int dy) {
        ScopedSourceTransform transform(sourceImage, *g, bilinear);
        bool transformed = g->Scaled();
        pixman_image_composite32(PIXMAN_OP_OVER, sourceImage, mask, image,
                                 transformed ? 0 : g->srcX, transformed ? 0 : g->srcY, 0, 0,
                                 g->dstX - dx, g->dstY - dy, g->dstW, g->dstH);
    });
    if (mask)
        pixman_image_unref(mask);
    return TRUE;
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<DeviceContext> to = FindDc(dest);
        std::shared_ptr<DeviceContext> from = to ? FindDc(source) : nullptr;
        if (!to || !from)
            return FALSE;
        return Blend(*to, x, y, width, height, *from, sourceX, sourceY, sourceWidth,
                     sourceHeight, blend);
    });
}
