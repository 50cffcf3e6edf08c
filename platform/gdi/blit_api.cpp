// BitBlt, StretchBlt, PatBlt and the DIB transfers SetDIBitsToDevice and StretchDIBits.
#include "api_guard.h"
#include "blit.h"
#include "device_context.h"
#include "dib_layout.h"
#include "raster.h"

#include <nemar/trace.h>

#include <cstdint>

// The blit entry points end in RasterBlit by one of two paths. DC-to-DC calls go through
// BlitBetweenDcs, which shifts both rectangles by their DC's origin; DIB transfers go through
// BlitDibRows, which wraps the caller's buffer as a temporary surface and takes source positions
// as rows from that buffer's top. Both paths build the geometry first, then narrow the
// destination's clip to the rectangle and to what the source can supply, and only then draw. An
// empty rectangle or clip still counts as success.
NEMAR_TRACE_CHANNEL(gdi);

namespace nemar::gdi {

namespace {

// A DIB has no DC and so no background colour; white stands in for it, so a colour DIB drawn into
// a monochrome target gives 1 bits where it is white.
MonoColors MonoColorsOf(const DeviceContext& dest, const DeviceContext* source) {
    MonoColors colors;
    colors.destText = dest.State().textColor;
    colors.destBk = dest.State().bkColor;
    colors.sourceBk = source ? source->State().bkColor : RGB(255, 255, 255);
    return colors;
}

// The blit of a DC-to-DC call in logical coordinates of both DCs.
BOOL BlitBetweenDcs(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle,
                    int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    std::shared_ptr<DeviceContext> dest = FindDc(destHandle);
    if (!dest)
        return FALSE;
    std::uint8_t code = Rop3Code(rop);
    std::shared_ptr<DeviceContext> source;
    // The source handle is looked up only when the raster operation reads a source, so PATCOPY or
    // DSTINVERT works with a null or stale one. From here on a null `source` means that no source
    // is read.
    if (Rop3UsesSource(code)) {
        source = FindDc(sourceHandle);
        if (!source)
            return FALSE;
    }
    // Without a source the destination size is passed for both sides, which keeps the geometry
    // unscaled. Origins are added to positions only, never to sizes, so the signs that ask for
    // mirroring survive.
    std::optional<BlitGeometry> g = BlitGeometry::FromSigned(
        dest->DeviceX(x), dest->DeviceY(y), width, height,
        source ? source->DeviceX(sourceX) : 0, source ? source->DeviceY(sourceY) : 0,
        source ? sourceWidth : width, source ? sourceHeight : height);
    if (!g)
        return TRUE;  // nothing to draw
    // The order matters: FromSigned has made the sizes positive, so the right and bottom edges
    // here are valid even for a mirrored blit. EffectiveClip keeps the result inside the target,
    // as RasterBlit requires.
    RegionData clip = dest->EffectiveClip();
    clip.IntersectRect(g->dstX, g->dstY, g->dstX + g->dstW, g->dstY + g->dstH);
    // Destination pixels whose source would fall outside the source surface are dropped here and
    // keep their old value.
    if (source)
        clip.Intersect(CoveredBySource(*g, source->Target()));
    RasterBlit(dest->Target(), clip, source ? &source->Target() : nullptr, *g, code,
               BrushPixel(*dest), MonoColorsOf(*dest, source.get()),
               StretchModeFilters(dest->State().stretchMode));
    return TRUE;
}

// Draws caller-held DIB rows. `layout` describes the rows the buffer holds; `sourceTop` and
// the source size are in rows of that buffer from its top.
BOOL BlitDibRows(DeviceContext& dest, const DibLayout& layout, const void* bits, int x, int y,
                 int width, int height, int sourceX, int sourceTop, int sourceWidth,
                 int sourceHeight, DWORD rop) {
    // The surface refers to the caller's buffer, so `bits` has to stay valid until RasterBlit
    // returns; the wrapper goes away with this call.
    std::shared_ptr<Surface> source = WrapDibBits(layout, bits);
    if (!source)
        return FALSE;
    std::optional<BlitGeometry> g =
        BlitGeometry::FromSigned(dest.DeviceX(x), dest.DeviceY(y), width, height, sourceX,
                                 sourceTop, sourceWidth, sourceHeight);
    if (!g)
        return TRUE;
    // A negative `sourceTop`, or a rectangle reaching past the rows held, is allowed:
    // CoveredBySource cuts the clip down to the rows and columns the buffer has.
    RegionData clip = dest.EffectiveClip();
    clip.IntersectRect(g->dstX, g->dstY, g->dstX + g->dstW, g->dstY + g->dstH);
    clip.Intersect(CoveredBySource(*g, *source));
    RasterBlit(dest.Target(), clip, source.get(), *g, Rop3Code(rop), BrushPixel(dest),
               MonoColorsOf(dest, nullptr), StretchModeFilters(dest.State().stretchMode));
    return TRUE;
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return Guarded<BOOL>(FALSE, [&] {
        return BlitBetweenDcs(dest, x, y, width, height, source, sourceX, sourceY, width, height,
                              rop);
    });
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    return Guarded<BOOL>(FALSE, [&] {
        return BlitBetweenDcs(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                              sourceHeight, rop);
    });
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        // Tested before the DC is looked up, because BlitBetweenDcs would otherwise search for the
        // null source handle and report a bad handle instead of a bad parameter.
        if (Rop3UsesSource(Rop3Code(rop))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return BlitBetweenDcs(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
    });
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
             HBITMAP mask, int maskX, int maskY, DWORD rop) {
    // Without a mask one raster operation applies to the whole rectangle, which is what BitBlt
    // does; maskX and maskY then play no part.
    if (!mask)
        return BitBlt(dest, x, y, width, height, source, sourceX, sourceY, rop);
    NEMAR_FIXME("MaskBlt with a mask is not provided");
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

// The buffer holds scan lines [startScan, startScan + scanLines) of the DIB. Scan lines and
// sourceY count from the bottom of a bottom-up DIB (from the top of a top-down one), and the
// destination's top row shows the source rectangle's top, as on the device.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT colorUse) {
    return Guarded<int>(0, [&]() -> int {
        std::shared_ptr<DeviceContext> dest = FindDc(dc);
        if (!dest)
            return 0;
        // The call passes no size for `info`; SIZE_MAX tells ReadDibLayout that it is unknown,
        // which turns off the length checks on the colour table and masks.
        std::optional<DibLayout> layout = ReadDibLayout(info, SIZE_MAX, colorUse);
        if (!layout || !bits) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (startScan >= static_cast<UINT>(layout->height) || scanLines == 0)
            return 0;
        // Cuts the count to the scan lines the DIB has left: height 100, startScan 90 and
        // scanLines 30 give 10. The test above keeps the subtraction from wrapping and the result
        // above zero.
        scanLines = std::min<UINT>(scanLines, static_cast<UINT>(layout->height) - startScan);
        // The sizes are unsigned here but signed in the geometry. Unclamped, 0xFFFFFFFF would
        // become -1 and ask for a mirrored blit.
        int w = static_cast<int>(std::min<DWORD>(width, 0x7FFFFFFF));
        int h = static_cast<int>(std::min<DWORD>(height, 0x7FFFFFFF));
        // Only the height changes; stride, palette, format and row direction stay those of the
        // full DIB.
        DibLayout rows = *layout;
        rows.height = static_cast<int>(scanLines);
        int sourceTop = layout->topDown
                            ? sourceY - static_cast<int>(startScan)
                            : static_cast<int>(startScan + scanLines) - sourceY - h;
        if (!BlitDibRows(*dest, rows, bits, x, y, w, h, sourceX, sourceTop, w, h, SRCCOPY))
            return 0;
        // Reports the scan lines taken from the buffer, even when clipping left few or none of
        // them on the target.
        return static_cast<int>(scanLines);
    });
}

// sourceY counts from the bottom of a bottom-up DIB, as on the device.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                  UINT colorUse, DWORD rop) {
    return Guarded<int>(0, [&]() -> int {
        std::shared_ptr<DeviceContext> dest = FindDc(dc);
        if (!dest)
            return 0;
        std::optional<DibLayout> layout = ReadDibLayout(info, SIZE_MAX, colorUse);
        if (!layout || (!bits && Rop3UsesSource(Rop3Code(rop)))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        int sourceTop = layout->topDown ? sourceY : layout->height - sourceY - sourceHeight;
        if (!BlitDibRows(*dest, *layout, bits, x, y, width, height, sourceX, sourceTop,
                         sourceWidth, sourceHeight, rop))
            return 0;
        return sourceHeight < 0 ? -sourceHeight : sourceHeight;
    });
}
