// A device context: where drawing goes (a memory DC's selected bitmap, or a window's surface),
// the objects selected into it, its colours and modes, its clip region and its origin.
//
// Coordinates: calls take logical coordinates; the DC's origin (a child window's offset inside
// its top-level surface plus the viewport origin) turns them into device coordinates, which
// index the surface. Clip regions are kept in device coordinates.
#pragma once

#include "drawing_objects.h"
#include "region_data.h"

#include "user/window_surface.h"

#include <memory>
#include <optional>
#include <vector>

namespace nemar::gdi {

class Font;

enum class DcType { Memory, Window };

// The state SaveDC keeps and RestoreDC brings back.
struct DcState {
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<GdiObject> font;
    std::shared_ptr<Bitmap> bitmap;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = 0;
    POINT position{0, 0};
    POINT viewportOrigin{0, 0};
    POINT brushOrigin{0, 0};
    std::optional<RegionData> clip;  // the program's clip region, device coordinates
};

class DeviceContext : public GdiObject {
public:
    // A memory DC with the stock 1x1 monochrome bitmap selected.
    DeviceContext();
    // A DC over a surface someone else owns (the screen's), drawn at `origin` and limited to
    // `visible` (device coordinates).
    DeviceContext(std::shared_ptr<Surface> surface, POINT origin, RegionData visible);
    // A DC of one area of a window; its surface comes from the window system (window_dc.cpp).
    DeviceContext(HWND window, user::SurfaceArea area);
    ~DeviceContext() override;

    DcType Type() const { return m_type; }
    DcState& State() { return m_state; }
    const DcState& State() const { return m_state; }

    // The surface drawing goes to.
    Surface& Target() const;
    const std::shared_ptr<Surface>& SharedTarget() const;

    // Logical -> device coordinates.
    int DeviceX(int x) const { return x + m_origin.x + m_state.viewportOrigin.x; }
    int DeviceY(int y) const { return y + m_origin.y + m_state.viewportOrigin.y; }
    POINT LogicalOrigin() const {
        return {m_origin.x + m_state.viewportOrigin.x, m_origin.y + m_state.viewportOrigin.y};
    }

    // Where drawing may land, in device coordinates: the surface (or the window's visible
    // part) and the program's clip region.
    RegionData EffectiveClip() const;
    // The area the program's clip region starts from: the surface or the visible region.
    RegionData BaseRegion() const;

    // Selects a bitmap into a memory DC; returns the previous one. False when the bitmap is in
    // another DC or the DC is not a memory DC.
    bool SelectBitmap(const std::shared_ptr<Bitmap>& bitmap, std::shared_ptr<Bitmap>* previous);

    // A window DC's surface, visible region and origin may change while the DC is held (the
    // window moved or was resized); the owner updates them.
    void SetWindowTarget(std::shared_ptr<Surface> surface, POINT origin, RegionData visible);

    // For a window's DC: takes a new view of the window's surface when the window system says
    // the old one is out of date. False when the window is gone (the DC then draws nowhere).
    bool RefreshWindowView();
    HWND Window() const { return m_window; }

    int Save();
    bool Restore(int level);

private:
    void ReleaseBitmap();
    // Moves the program's clip regions (current and saved) by (dx, dy) device pixels.
    void MoveClips(int dx, int dy);

    DcType m_type;
    DcState m_state;
    std::shared_ptr<Surface> m_windowSurface;
    POINT m_origin{0, 0};
    RegionData m_visible;
    std::vector<DcState> m_saved;
    HWND m_window = nullptr;
    user::SurfaceArea m_area = user::SurfaceArea::Client;
    std::uint64_t m_viewGeneration = 0;
};

// The DC a handle names, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<DeviceContext> FindDc(HDC dc);

}  // namespace nemar::gdi
