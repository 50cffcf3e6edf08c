// The engine behind BitBlt, StretchBlt, PatBlt, StretchDIBits, SetDIBitsToDevice,
// TransparentBlt and AlphaBlend: mapping a source rectangle onto a destination rectangle
// (stretched or mirrored), clipping both, and moving the pixels - through pixman where it reads
// both layouts, else row by row on raw pixel values.
#pragma once

#include "device_context.h"
#include "region_data.h"
#include "surface.h"

#include <pixman.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace nemar::gdi {

// A destination rectangle (device coordinates) and the source rectangle drawn into it
// (source surface coordinates). Sizes are positive; mirroring is kept apart.
struct BlitGeometry {
    int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    bool mirrorX = false;
    bool mirrorY = false;

    bool Scaled() const { return dstW != srcW || dstH != srcH; }
    // From signed sizes as the calls take them: a negative width on one side mirrors. False
    // when a size is zero.
    static std::optional<BlitGeometry> FromSigned(int dstX, int dstY, int dstW, int dstH,
                                                  int srcX, int srcY, int srcW, int srcH);
};

// The source column or row that destination offset `i` (0 .. dstLength-1) shows, picking the
// nearest pixel (ties go to the lower one, as pixman's nearest filter does).
int SourceOffset(int i, int dstLength, int srcLength, bool mirror);

// The part of the destination rectangle whose source pixels lie inside the source surface.
RegionData CoveredBySource(const BlitGeometry& g, const Surface& source);

// How a source pixel becomes a destination colour when one side is monochrome: a monochrome
// source shows 0 bits in the destination DC's text colour and 1 bits in its background colour;
// a colour source drawn into a monochrome destination gives 1 where it has the source DC's
// background colour and 0 elsewhere.
struct MonoColors {
    COLORREF destText = 0;
    COLORREF destBk = 0xFFFFFF;
    COLORREF sourceBk = 0xFFFFFF;
};

// Source pixels of one destination row span, as 0xAARRGGBB (monochrome mapping applied).
class SourceSampler {
public:
    SourceSampler(const Surface& source, const Surface& dest, const BlitGeometry& g,
                  const MonoColors& colors);
    // Pixels for destination columns [x0, x1) of destination row y (device coordinates).
    const std::uint32_t* Row(int y, int x0, int x1);

private:
    const Surface& m_source;
    BlitGeometry m_g;
    bool m_monoToColor;
    bool m_colorToMono;
    std::uint32_t m_monoArgb[2];
    std::uint32_t m_sourceBkArgb;
    int m_cachedSourceRow = -1;
    std::vector<std::uint32_t> m_sourceRow;  // the whole source span of one source row
    std::vector<std::uint32_t> m_out;
};

// Points a pixman source image at a blit's source rectangle (scale, mirror, filter) for one
// composite, and puts the image back as it was afterwards.
class ScopedSourceTransform {
public:
    ScopedSourceTransform(pixman_image_t* image, const BlitGeometry& g, bool bilinear);
    ~ScopedSourceTransform();
    ScopedSourceTransform(const ScopedSourceTransform&) = delete;
    ScopedSourceTransform& operator=(const ScopedSourceTransform&) = delete;

private:
    pixman_image_t* m_image;
};

// Sets a clip region on a destination image for one composite and clears it afterwards.
class ScopedClip {
public:
    ScopedClip(pixman_image_t* image, const RegionData& clip);
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    pixman_image_t* m_image;
};

// A ternary raster operation from `source` into the DC's target, limited to `clip` (device
// coordinates, already inside the target). `source` may be null when the code does not read
// it. `pattern` is the brush as a raw destination pixel, if the DC has one.
void RasterBlit(Surface& dest, const RegionData& clip, const Surface* source,
                const BlitGeometry& g, std::uint8_t code, std::optional<std::uint32_t> pattern,
                const MonoColors& colors, bool bilinear);

// The brush of a DC as a raw pixel of its target; none for the null brush.
std::optional<std::uint32_t> BrushPixel(const DeviceContext& dc);

// Whether the stretch mode asks for filtering rather than the nearest pixel.
bool StretchModeFilters(int stretchMode);

}  // namespace nemar::gdi
