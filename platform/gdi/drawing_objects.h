// The GDI objects a DC selects: pens, brushes, bitmaps and regions (fonts are in font.h), and
// the stock objects.
#pragma once

#include "gdi_object.h"
#include "region_data.h"
#include "surface.h"

#include <memory>
#include <optional>

namespace nemar::gdi {

class DeviceContext;

class Pen : public GdiObject {
public:
    explicit Pen(const LOGPEN& pen) : GdiObject(ObjectKind::Pen), m_pen(pen) {}
    const LOGPEN& Log() const { return m_pen; }
    bool IsNull() const { return m_pen.lopnStyle == PS_NULL; }
    // Widths 0 and 1 both draw one pixel wide.
    int Width() const { return m_pen.lopnWidth.x > 1 ? m_pen.lopnWidth.x : 1; }

private:
    LOGPEN m_pen;
};

class Brush : public GdiObject {
public:
    explicit Brush(const LOGBRUSH& brush) : GdiObject(ObjectKind::Brush), m_brush(brush) {}
    const LOGBRUSH& Log() const { return m_brush; }
    bool IsNull() const { return m_brush.lbStyle == BS_NULL; }

private:
    LOGBRUSH m_brush;
};

// A DDB or a DIB section. The surface's memory lives as long as the bitmap object.
class Bitmap : public GdiObject {
public:
    Bitmap(std::shared_ptr<Surface> surface, bool dibSection)
        : GdiObject(ObjectKind::Bitmap), m_surface(std::move(surface)), m_dibSection(dibSection) {}
    Surface& Pixels() const { return *m_surface; }
    const std::shared_ptr<Surface>& SharedPixels() const { return m_surface; }
    bool IsDibSection() const { return m_dibSection; }
    // The header the DIB section was made with (its height sign tells top-down).
    BITMAPINFOHEADER& DibHeader() { return m_header; }
    const BITMAPINFOHEADER& DibHeader() const { return m_header; }
    // The memory DC that has this bitmap selected, if any (a bitmap is in one DC at a time).
    DeviceContext* SelectedInto() const { return m_selectedInto; }
    void SetSelectedInto(DeviceContext* dc) { m_selectedInto = dc; }

private:
    std::shared_ptr<Surface> m_surface;
    bool m_dibSection;
    BITMAPINFOHEADER m_header{};
    DeviceContext* m_selectedInto = nullptr;
};

class Region : public GdiObject {
public:
    Region() : GdiObject(ObjectKind::Region) {}
    RegionData& Shape() { return m_shape; }

private:
    RegionData m_shape;
};

// The stock object of GetStockObject's index, or null when there is none.
std::shared_ptr<GdiObject> StockObject(int index);
// The 1x1 monochrome bitmap every new memory DC starts with.
std::shared_ptr<Bitmap> StockBitmap();

// Makes a pen or brush object and gives it a handle; NULL on failure.
HPEN InsertPen(const LOGPEN& pen);
HBRUSH InsertBrush(const LOGBRUSH& brush);

}  // namespace nemar::gdi
