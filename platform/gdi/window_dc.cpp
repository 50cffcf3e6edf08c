// Window DCs over the window system's surfaces: GetDC, GetWindowDC, the DC behind BeginPaint,
// ReleaseDC, and GdiFlush. A window DC takes a fresh view of its window's surface whenever the
// window system says views have changed (a move, a resize, a child shown or hidden), and
// reports each area it draws as damage, which the window system sends to the panel.
//
// GetDC(NULL), the screen, draws into a screen-sized surface of the process's own: programs
// use it to make compatible bitmaps and DCs, not to draw on the panel.
#include "api_guard.h"
#include "device_context.h"

#include "user/window_surface.h"

#include <nemar/trace.h>

NEMAR_TRACE_CHANNEL(gdi);

namespace nemar::gdi {

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

std::shared_ptr<Surface> ScreenSurface() {
    static std::shared_ptr<Surface>* surface = new std::shared_ptr<Surface>(
        Surface::Allocate(kScreenWidth, kScreenHeight, PixelFormat::Xrgb32()));
    return *surface;
}

HDC InsertDc(std::shared_ptr<DeviceContext> dc) {
    return reinterpret_cast<HDC>(InsertObject(std::move(dc)));
}

HDC MakeScreenDc() {
    std::shared_ptr<Surface> surface = ScreenSurface();
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return InsertDc(std::make_shared<DeviceContext>(
        surface, POINT{0, 0}, RegionData(0, 0, kScreenWidth, kScreenHeight)));
}

}  // namespace

// The window a DC draws into and how it sees it (see device_context.h).
bool DeviceContext::RefreshWindowView() {
    if (!m_window || m_viewGeneration == user::WindowSurfaceGeneration())
        return true;
    user::WindowSurfaceView view;
    if (!user::AcquireWindowSurface(m_window, m_area, &view)) {
        // The window is gone: the DC draws nowhere.
        SetWindowTarget(nullptr, m_origin, RegionData());
        m_viewGeneration = user::WindowSurfaceGeneration();
        return false;
    }
    RegionData visible;
    for (const RECT& r : view.clip)
        pixman_region32_union_rect(visible.Get(), visible.Get(), r.left, r.top,
                                   static_cast<unsigned>(r.right - r.left),
                                   static_cast<unsigned>(r.bottom - r.top));
    std::shared_ptr<Surface> surface;
    if (view.bits && view.width > 0 && view.height > 0) {
        surface = Surface::Wrap(view.width, view.height, PixelFormat::Xrgb32(),
                                reinterpret_cast<std::uint8_t*>(view.bits), view.strideBytes,
                                view.keepAlive);
        HWND topLevel = view.topLevel;
        surface->SetDamageSink(
            [topLevel](const RECT& rect) { user::AddSurfaceDamage(topLevel, rect); });
    }
    // The program's clip region is kept in surface coordinates; it moves with the window.
    int dx = view.origin.x - m_origin.x, dy = view.origin.y - m_origin.y;
    if (dx || dy)
        MoveClips(dx, dy);
    SetWindowTarget(std::move(surface), view.origin, std::move(visible));
    m_viewGeneration = view.generation;
    return true;
}

HDC CreateWindowSurfaceDC(HWND hwnd, user::SurfaceArea area) {
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        user::WindowSurfaceView view;
        if (!user::AcquireWindowSurface(hwnd, area, &view)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        auto dc = std::make_shared<DeviceContext>(hwnd, area);
        dc->RefreshWindowView();
        return InsertDc(std::move(dc));
    });
}

}  // namespace nemar::gdi

using namespace nemar::gdi;

HDC GetDC(HWND window) {
    if (!window)
        return Guarded<HDC>(nullptr, [] { return MakeScreenDc(); });
    return CreateWindowSurfaceDC(window, nemar::user::SurfaceArea::Client);
}

HDC GetWindowDC(HWND window) {
    if (!window)
        return GetDC(nullptr);
    return CreateWindowSurfaceDC(window, nemar::user::SurfaceArea::Window);
}

int ReleaseDC(HWND window, HDC dc) {
    int released = Guarded<int>(0, [&]() -> int {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        if (!context || context->Type() != DcType::Window)
            return 0;
        RemoveObject(reinterpret_cast<HGDIOBJ>(dc));
        return 1;
    });
    if (released)
        nemar::user::FlushSurfaceDamage();
    return released;
}

BOOL GdiFlush() {
    nemar::user::FlushSurfaceDamage();
    return TRUE;
}
