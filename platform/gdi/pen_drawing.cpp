// Pen and brush drawing in device coordinates (see pen_drawing.h).
#include "pen_drawing.h"

#include "blit.h"
#include "raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace nemar::gdi {

namespace {

// Dash patterns of one-pixel styled pens, in pixels on and off.
struct DashPattern {
    UINT style;
    // Run lengths alternate on and off, starting with on; zeros fill the unused places and add no
    // steps.
    int lengths[6];
};
const DashPattern kDashPatterns[] = {
    {PS_DASH, {18, 6, 0, 0, 0, 0}},
    {PS_DOT, {3, 3, 0, 0, 0, 0}},
    {PS_DASHDOT, {9, 6, 3, 6, 0, 0}},
    {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
};

// Unrolls a pattern to one flag per pixel step, so the painter can index it: PS_DOT gives three
// true, then three false. A style not in the table, such as PS_SOLID, gives an empty list, which
// means no dashing.
std::vector<bool> DashesFor(UINT style) {
    std::vector<bool> steps;
    for (const DashPattern& pattern : kDashPatterns) {
        if (pattern.style != style)
            continue;
        bool on = true;
        for (int length : pattern.lengths) {
            for (int i = 0; i < length; ++i)
                steps.push_back(on);
            on = !on;
        }
    }
    return steps;
}

}  // namespace

PenPainter::PenPainter(DeviceContext& dc)
    : m_target(dc.Target()), m_clip(dc.EffectiveClip()) {
    const DcState& state = dc.State();
    const Pen& pen = *state.pen;
    m_visible = !pen.IsNull();
    m_width = pen.Width();
    m_rop2 = state.rop2;
    // The DC pen is recognised by being the very same stock object; its colour then comes from the
    // DC, not from the LOGPEN.
    COLORREF color = pen.IsStock() && state.pen == StockObject(DC_PEN) ? state.dcPenColor
                                                                         : pen.Log().lopnColor;
    m_pixel = m_target.PixelFromColor(color);
    if (m_width == 1)
        m_dashes = DashesFor(pen.Log().lopnStyle);
    if (!m_dashes.empty() && state.bkMode == OPAQUE)
        m_gapPixel = m_target.PixelFromColor(state.bkColor);
}

PenPainter::~PenPainter() {
    m_target.NoteDamage(m_drawn);
}

// Both thin and wide pens write through here, so clipping, damage and the raster operation apply
// alike to them. The clip test comes first, so a clipped pixel is neither read nor counted as
// damage.
void PenPainter::Plot(int x, int y, std::uint32_t pixel) {
    if (!pixman_region32_contains_point(const_cast<pixman_region32_t*>(m_clip.Get()), x, y,
                                        nullptr))
        return;
    m_drawn.left = std::min<LONG>(m_drawn.left, x);
    m_drawn.top = std::min<LONG>(m_drawn.top, y);
    m_drawn.right = std::max<LONG>(m_drawn.right, x + 1);
    m_drawn.bottom = std::max<LONG>(m_drawn.bottom, y + 1);
    std::uint32_t value = pixel;
    if (m_rop2 != R2_COPYPEN) {
        std::uint32_t dest;
        m_target.ReadRawRow(x, y, 1, &dest);
        // The operation can set bits above the pixel's depth: R2_NOT on 0x0F gives 0xFFFFFFF0, cut
        // to 0xF0 at 8 bits.
        value = ApplyRop2(m_rop2, pixel, dest) & PixelMask(m_target.Format().bitsPerPixel);
    }
    m_target.WriteRawRow(x, y, 1, &value);
}

void PenPainter::Pixel(int x, int y) {
    if (!m_visible)
        return;
    std::uint32_t pixel = m_pixel;
    if (!m_dashes.empty()) {
        // The position moves on for gaps and clipped pixels too, and carries over from one Line
        // call to the next, so the pattern runs unbroken along connected lines.
        bool on = m_dashes[m_dashPosition++ % m_dashes.size()];
        if (!on) {
            if (!m_gapPixel)
                return;
            pixel = *m_gapPixel;
        }
    }
    if (m_width == 1) {
        Plot(x, y, pixel);
        return;
    }
    // A wide pen is a square nib centred on the path.
    int half = m_width / 2;
    // Width 3 covers x - 1 to x + 1; an even width leans up and left, so 4 covers x - 2 to x + 1.
    for (int dy = 0; dy < m_width; ++dy) {
        for (int dx = 0; dx < m_width; ++dx)
            Plot(x - half + dx, y - half + dy, pixel);
    }
}

void PenPainter::Line(int x0, int y0, int x1, int y1) {
    if (!m_visible)
        return;
    // Bresenham, stopping one step before the end point.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // From (0, 0) to (3, 1), dx is 3, dy is -1 and error starts at 2; the loop draws (0, 0), (1,
    // 0) and (2, 1), then stops. Equal end points draw nothing.
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        Pixel(x0, y0);
        int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void FillWithBrush(DeviceContext& dc, const RegionData& region) {
    std::optional<std::uint32_t> pixel = BrushPixel(dc);
    if (!pixel)
        return;
    // FillRegion does no clipping of its own, so the region is cut to the clip first.
    RegionData clipped = dc.EffectiveClip();
    clipped.Intersect(region);
    FillRegion(dc.Target(), clipped, *pixel, dc.State().rop2);
}

std::optional<std::pair<int, int>> EllipseRowSpan(int l, int t, int r, int b, int y) {
    double radiusX = (r - l) / 2.0, radiusY = (b - t) / 2.0;
    if (radiusX <= 0 || radiusY <= 0)
        return std::nullopt;
    double centreX = (l + r) / 2.0, centreY = (t + b) / 2.0;
    // Samples the row at its pixel centre. In the box 0, 0, 4, 4, row 0 gives v = -0.75 and half
    // about 1.32, so left is ceil(0.18) = 1 and right is floor(2.82) = 2.
    double v = (y + 0.5 - centreY) / radiusY;
    if (v <= -1.0 || v >= 1.0)
        return std::nullopt;
    double half = radiusX * std::sqrt(1.0 - v * v);
    // Columns whose centres fall inside the ellipse.
    int left = static_cast<int>(std::ceil(centreX - half - 0.5));
    int right = static_cast<int>(std::floor(centreX + half - 0.5));
    if (right < left)
        return std::nullopt;
    return std::make_pair(left, right);
}

}  // namespace nemar::gdi
