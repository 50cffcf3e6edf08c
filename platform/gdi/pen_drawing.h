// Drawing with a DC's pen and brush in device coordinates: pixels, lines (one pixel wide, or
// wider with a square nib), styled lines, and filled spans, all through the DC's clip region
// and binary raster operation.
#pragma once

#include "device_context.h"
#include "region_data.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nemar::gdi {

class PenPainter {
public:
    // Nothing is drawn when the DC's pen is the null pen.
    explicit PenPainter(DeviceContext& dc);
    // Reports the area drawn as damage.
    ~PenPainter();
    PenPainter(const PenPainter&) = delete;
    PenPainter& operator=(const PenPainter&) = delete;

    bool Visible() const { return m_visible; }
    // A line from (x0, y0) to (x1, y1), the end point left out as the device does.
    void Line(int x0, int y0, int x1, int y1);
    void Pixel(int x, int y);

private:
    void Plot(int x, int y, std::uint32_t pixel);

    Surface& m_target;
    RegionData m_clip;
    bool m_visible;
    int m_width;
    int m_rop2;
    std::uint32_t m_pixel;
    std::optional<std::uint32_t> m_gapPixel;  // styled pens in OPAQUE mode
    std::vector<bool> m_dashes;               // on/off per step; empty for solid pens
    std::size_t m_dashPosition = 0;
    RECT m_drawn{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

// The brush of a DC as a raw pixel of its target, with the DC's binary raster operation
// applied to `region` (device coordinates). Nothing for the null brush.
void FillWithBrush(DeviceContext& dc, const RegionData& region);

// The inclusive columns [left, right] an ellipse inscribed in the box [l, r) x [t, b) covers
// on row y; none when the row misses it.
std::optional<std::pair<int, int>> EllipseRowSpan(int l, int t, int r, int b, int y);

}  // namespace nemar::gdi
