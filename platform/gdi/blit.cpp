// The blit engine (see blit.h).
#include "blit.h"

#include "raster.h"

#include <algorithm>
#include <cstring>

namespace nemar::gdi {

namespace {

// The first and one-past-last destination offsets whose source lies in [0, limit).
std::pair<int, int> CoveredRange(int dstLength, int srcStart, int srcLength, bool mirror,
                                 int limit) {
    // Each offset is tested through SourceOffset, so the range agrees with what SourceSampler
    // reads. With length 4 on both sides, source start -1 and limit 2, the offsets map to -1, 0,
    // 1, 2 and the result is {1, 3}.
    int first = -1, last = -1;
    for (int i = 0; i < dstLength; ++i) {
        int s = srcStart + SourceOffset(i, dstLength, srcLength, mirror);
        if (s >= 0 && s < limit) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return {0, 0};
    return {first, last + 1};
}

// A copy of part of a surface, for a blit whose source and destination are the same memory.
std::shared_ptr<Surface> CopyArea(const Surface& from, int x, int y, int w, int h) {
    std::shared_ptr<Surface> copy = Surface::Allocate(w, h, from.Format());
    if (!copy)
        throw std::bad_alloc();
    // Indexed pixels are copied raw, so the copy needs the same table to give the same colours.
    if (!from.Palette().empty())
        copy->SetPaletteEntries(0, from.Palette().data(), from.Palette().size());
    std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
    for (int j = 0; j < h; ++j) {
        from.ReadRawRow(x, y + j, w, row.data());
        copy->WriteRawRow(0, j, w, row.data());
    }
    return copy;
}

bool BothNative(const Surface& a, const Surface& b) {
    return a.Format().Native() && b.Format().Native();
}

}  // namespace

// Turns signed sizes into positive ones plus mirror flags. Any zero size gives nullopt, so later
// code can divide by the sizes.
std::optional<BlitGeometry> BlitGeometry::FromSigned(int dstX, int dstY, int dstW, int dstH,
                                                     int srcX, int srcY, int srcW, int srcH) {
    if (dstW == 0 || dstH == 0 || srcW == 0 || srcH == 0)
        return std::nullopt;
    BlitGeometry g;
    // A start of 10 with size -4 becomes 6 with size 4. The flag is toggled, not set, so a source
    // and destination both negative on one axis cancel out.
    auto normalise = [](int& pos, int& size, bool& mirror) {
        if (size < 0) {
            pos += size;
            size = -size;
            mirror = !mirror;
        }
    };
    normalise(dstX, dstW, g.mirrorX);
    normalise(dstY, dstH, g.mirrorY);
    normalise(srcX, srcW, g.mirrorX);
    normalise(srcY, srcH, g.mirrorY);
    g.dstX = dstX;
    g.dstY = dstY;
    g.dstW = dstW;
    g.dstH = dstH;
    g.srcX = srcX;
    g.srcY = srcY;
    g.srcW = srcW;
    g.srcH = srcH;
    return g;
}

// Maps a destination offset to a source offset. For i in [0, dstLength) and positive lengths the
// result stays in [0, srcLength), which lets SourceSampler index its row without a check.
int SourceOffset(int i, int dstLength, int srcLength, bool mirror) {
    if (mirror)
        i = dstLength - 1 - i;
    if (dstLength == srcLength)
        return i;
    // The centre of destination pixel i lands at (i + 0.5) * src / dst in the source.
    long long numerator = (2LL * i + 1) * srcLength - 1;
    // Shrinking 5 pixels to 2 picks offsets 4/4 = 1 and 14/4 = 3. The -1 in the numerator sends a
    // centre that falls exactly between two pixels to the lower one: 2 pixels shrunk to 1 give 1/2
    // = 0, not 1.
    return static_cast<int>(numerator / (2LL * dstLength));
}

// The part of the destination rectangle that has source pixels behind it, in destination
// coordinates. An axis with no overlap yields zero width or height.
RegionData CoveredBySource(const BlitGeometry& g, const Surface& source) {
    auto [x0, x1] = CoveredRange(g.dstW, g.srcX, g.srcW, g.mirrorX, source.Width());
    auto [y0, y1] = CoveredRange(g.dstH, g.srcY, g.srcH, g.mirrorY, source.Height());
    return RegionData(g.dstX + x0, g.dstY + y0, g.dstX + x1, g.dstY + y1);
}

// Chooses the colour conversion once for the whole blit. From monochrome to colour, bit 0 becomes
// the destination's text colour and bit 1 its background; from colour to monochrome, pixels of the
// source's background colour become white and the rest black.
SourceSampler::SourceSampler(const Surface& source, const Surface& dest, const BlitGeometry& g,
                             const MonoColors& colors)
    : m_source(source), m_g(g) {
    bool sourceMono = source.Format().bitsPerPixel == 1;
    bool destMono = dest.Format().bitsPerPixel == 1;
    m_monoToColor = sourceMono && !destMono;
    m_colorToMono = !sourceMono && destMono;
    m_monoArgb[0] = ArgbFromColor(colors.destText);
    m_monoArgb[1] = ArgbFromColor(colors.destBk);
    // The alpha byte is dropped here because Row compares only the lower 24 bits.
    m_sourceBkArgb = ArgbFromColor(colors.sourceBk) & 0xFFFFFF;
    // The row is as wide as the source rectangle and starts opaque black, which columns outside
    // the surface keep.
    m_sourceRow.assign(static_cast<std::size_t>(g.srcW), 0xFF000000u);
}

// Returns the converted source pixels for destination columns [x0, x1) of row y, which must lie
// inside the geometry's destination rectangle. The pointer leads to a member buffer that the next
// call overwrites.
const std::uint32_t* SourceSampler::Row(int y, int x0, int x1) {
    int sourceY = m_g.srcY + SourceOffset(y - m_g.dstY, m_g.dstH, m_g.srcH, m_g.mirrorY);
    // Enlarging maps several destination rows to one source row, which is then read and converted
    // just once.
    if (sourceY != m_cachedSourceRow) {
        m_cachedSourceRow = sourceY;
        int from = std::max(m_g.srcX, 0);
        int to = std::min(m_g.srcX + m_g.srcW, m_source.Width());
        if (to > from && sourceY >= 0 && sourceY < m_source.Height()) {
            // Index 0 stands for srcX, so with srcX -3 the first real column, 0, is stored at
            // index 3.
            std::uint32_t* out = m_sourceRow.data() + (from - m_g.srcX);
            if (m_monoToColor) {
                m_source.ReadRawRow(from, sourceY, to - from, out);
                for (int i = 0; i < to - from; ++i)
                    out[i] = m_monoArgb[out[i] & 1];
            } else {
                m_source.ReadRow(from, sourceY, to - from, out);
                if (m_colorToMono) {
                    for (int i = 0; i < to - from; ++i)
                        out[i] = (out[i] & 0xFFFFFF) == m_sourceBkArgb ? 0xFFFFFFFFu : 0xFF000000u;
                }
            }
        }
    }
    m_out.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        int offset = SourceOffset(x - m_g.dstX, m_g.dstW, m_g.srcW, m_g.mirrorX);
        m_out[static_cast<std::size_t>(x - x0)] = m_sourceRow[static_cast<std::size_t>(offset)];
    }
    return m_out.data();
}

// Sets up scaling and mirroring on the source image for one composite. A plain copy sets nothing,
// and the caller then passes the source origin itself; otherwise the matrix already holds it and
// the caller passes 0, 0.
ScopedSourceTransform::ScopedSourceTransform(pixman_image_t* image, const BlitGeometry& g,
                                             bool bilinear)
    : m_image(image) {
    if (g.Scaled() || g.mirrorX || g.mirrorY) {
        double scaleX = static_cast<double>(g.srcW) / g.dstW;
        double scaleY = static_cast<double>(g.srcH) / g.dstH;
        // Destination offsets (relative to dstX, dstY) map to source coordinates.
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        // Mirroring counts back from the far edge. With srcX 0, srcW 200 and dstW 100 the factor
        // is -2 and the shift 200, so the first destination centre, 0.5, reads at 199.
        t.matrix[0][0] = pixman_double_to_fixed(g.mirrorX ? -scaleX : scaleX);
        t.matrix[0][2] = pixman_int_to_fixed(g.mirrorX ? g.srcX + g.srcW : g.srcX);
        t.matrix[1][1] = pixman_double_to_fixed(g.mirrorY ? -scaleY : scaleY);
        t.matrix[1][2] = pixman_int_to_fixed(g.mirrorY ? g.srcY + g.srcH : g.srcY);
        pixman_image_set_transform(image, &t);
        pixman_image_set_filter(image, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                                nullptr, 0);
        // Filtering near the edges reads neighbours; the edge pixels stand in for them.
        pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    }
}

// The image stays with its surface and is used again, so a transform left on it would distort
// later composites.
ScopedSourceTransform::~ScopedSourceTransform() {
    pixman_image_set_transform(m_image, nullptr);
    pixman_image_set_filter(m_image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(m_image, PIXMAN_REPEAT_NONE);
}

ScopedClip::ScopedClip(pixman_image_t* image, const RegionData& clip) : m_image(image) {
    // pixman copies the region, so the cast exists for its parameter type and `clip` is not
    // changed.
    pixman_image_set_clip_region32(image, const_cast<pixman_region32_t*>(clip.Get()));
}

ScopedClip::~ScopedClip() {
    // Lifts the clip, or later drawing to this image would stay confined to it.
    pixman_image_set_clip_region32(m_image, nullptr);
}

// Takes the cheapest of four routes: a fill, a read-change-write of the destination, a pixman
// copy, or sampling row by row. When a source is used, `clip` must lie inside the geometry's
// destination rectangle, because the sampler indexes by it.
void RasterBlit(Surface& dest, const RegionData& clip, const Surface* source,
                const BlitGeometry& g, std::uint8_t code, std::optional<std::uint32_t> pattern,
                const MonoColors& colors, bool bilinear) {
    if (clip.Empty())
        return;
    dest.NoteDamage(clip.Extents());
    // Raster operations work on all 32 bits, and one that inverts sets bits above the pixel's
    // depth: on 8 bits, NOT 0x0F is 0xFFFFFFF0 and has to be cut to 0xF0.
    const std::uint32_t mask = PixelMask(dest.Format().bitsPerPixel);
    const bool usesSource = source && Rop3UsesSource(code);
    const bool usesDest = Rop3UsesDest(code);
    if (Rop3UsesPattern(code) && !pattern)
        return;  // a null brush paints nothing
    const std::uint32_t p = pattern.value_or(0);

    if (!usesSource) {
        // With neither source nor destination in the result, every pixel gets the same value, so
        // one computation serves the whole region.
        if (!usesDest) {
            FillRegion(dest, clip, ApplyRop3(code, p, 0, 0) & mask);
            return;
        }
        std::vector<std::uint32_t> span;
        ForEachSpan(clip, [&](int y, int x0, int x1) {
            span.resize(static_cast<std::size_t>(x1 - x0));
            dest.ReadRawRow(x0, y, x1 - x0, span.data());
            for (std::uint32_t& d : span)
                d = ApplyRop3(code, p, 0, d) & mask;
            dest.WriteRawRow(x0, y, x1 - x0, span.data());
        });
        return;
    }

    // Source and destination in the same memory: read from a copy, so rows written early do
    // not feed rows read later.
    std::shared_ptr<Surface> copy;
    BlitGeometry geometry = g;
    if (source == &dest) {
        // Only the part of the source rectangle inside the surface is copied; if there is none,
        // nothing is drawn.
        int x0 = std::max(g.srcX, 0), y0 = std::max(g.srcY, 0);
        int x1 = std::min(g.srcX + g.srcW, source->Width());
        int y1 = std::min(g.srcY + g.srcH, source->Height());
        if (x1 <= x0 || y1 <= y0)
            return;
        copy = CopyArea(*source, x0, y0, x1 - x0, y1 - y0);
        // The origin moves with the copy: srcX 20 becomes 0, while srcX -5 was clamped to 0 and
        // stays -5, so columns outside the surface remain outside.
        geometry.srcX -= x0;
        geometry.srcY -= y0;
        source = copy.get();
    }

    // 0xCC is the plain source copy, which pixman does alone when it knows both layouts. This is
    // the only route that honours `bilinear`; the sampler below takes the nearest pixel.
    if (code == 0xCC && BothNative(*source, dest)) {
        pixman_image_t* from = const_cast<Surface*>(source)->Image(true);
        pixman_image_t* to = dest.Image(true);
        ScopedClip scopedClip(to, clip);
        if (geometry.Scaled() || geometry.mirrorX || geometry.mirrorY) {
            ScopedSourceTransform transform(from, geometry, bilinear);
            pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, geometry.dstX,
                                     geometry.dstY, geometry.dstW, geometry.dstH);
        } else {
            pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, geometry.srcX,
                                     geometry.srcY, 0, 0, geometry.dstX, geometry.dstY,
                                     geometry.dstW, geometry.dstH);
        }
        return;
    }

    SourceSampler sampler(*source, dest, geometry, colors);
    std::vector<std::uint32_t> span;
    ForEachSpan(clip, [&](int y, int x0, int x1) {
        const std::uint32_t* s = sampler.Row(y, x0, x1);
        span.resize(static_cast<std::size_t>(x1 - x0));
        // When the code ignores the destination, the read is skipped and whatever the span holds
        // has no effect on the result.
        if (usesDest)
            dest.ReadRawRow(x0, y, x1 - x0, span.data());
        for (int i = 0; i < x1 - x0; ++i) {
            // The source colour is put into the destination's pixel layout first, since the
            // operation combines raw bits with `p` and the old pixel.
            std::uint32_t sourcePixel = dest.PixelFromArgb(s[i]);
            span[static_cast<std::size_t>(i)] =
                ApplyRop3(code, p, sourcePixel, span[static_cast<std::size_t>(i)]) & mask;
        }
        dest.WriteRawRow(x0, y, x1 - x0, span.data());
    });
}

// Gives the brush colour as a destination pixel, or nullopt for a missing or null brush, which
// RasterBlit takes as nothing to paint when the code uses a pattern.
std::optional<std::uint32_t> BrushPixel(const DeviceContext& dc) {
    const DcState& state = dc.State();
    if (!state.brush || state.brush->IsNull())
        return std::nullopt;
    // The stock DC_BRUSH is one object for all DCs, so its colour comes from this DC's state and
    // not from the brush.
    COLORREF color = state.brush->IsStock() && state.brush == StockObject(DC_BRUSH)
                         ? state.dcBrushColor
                         : state.brush->Log().lbColor;
    return dc.Target().PixelFromColor(color);
}

// Modes other than these two scale by nearest pixel.
bool StretchModeFilters(int stretchMode) {
    return stretchMode == HALFTONE || stretchMode == BILINEAR;
}

}  // namespace nemar::gdi
