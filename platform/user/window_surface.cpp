// The window system's side of the GDI seam: the visible part of a window on its top level's
// surface, the surfaces themselves, and the damage GDI reports.
#include "user/window_surface.h"

#include "host_windows.h"
#include "panel_link.h"
#include "surface_buffer.h"
#include "window_table.h"

#include <mutex>
#include <unordered_map>

namespace nemar::user {
namespace {

// Damage per top-level window (by number), in surface coordinates.
struct DamageTable {
    std::mutex lock;
    std::unordered_map<std::uint32_t, RectRegion> pending;
};

DamageTable& Damage() {
    static DamageTable* table = new DamageTable;
    return *table;
}

// A damage list longer than this becomes its bounding box: the panel then copies a little more.
constexpr std::size_t kMaxDamageRects = 16;

RECT WindowRectOnSurface(const Window& window) {
    POINT origin = SurfaceOriginLocked(window);
    return {origin.x, origin.y, origin.x + (window.rect.right - window.rect.left),
            origin.y + (window.rect.bottom - window.rect.top)};
}

RECT ClientRectOnSurface(const Window& window) {
    POINT origin = SurfaceOriginLocked(window);
    return OffsetRectBy(ClientRectInWindow(window), origin.x, origin.y);
}

// What of the window a DC of the area may touch: the area, inside every ancestor's client area,
// minus the visible siblings stacked above the window or above one of its ancestors, minus the
// window's visible children. Windows clip children and siblings, as on the device.
RectRegion VisibleRegionLocked(const Window& window, SurfaceArea area, const RECT& surfaceBounds) {
    RECT areaRect = area == SurfaceArea::Window ? WindowRectOnSurface(window)
                                                : ClientRectOnSurface(window);
    RectRegion clip(IntersectRects(areaRect, surfaceBounds));
    const Window* current = &window;
    std::shared_ptr<Window> hold;
    while (current->IsChild() && !clip.Empty()) {
        auto parent = FindWindowLocked(current->parent);
        if (!parent)
            break;
        clip.IntersectWith(ClientRectOnSurface(*parent));
        for (HWND sibling : parent->children) {
            if (sibling == current->hwnd)
                break;
            auto above = FindWindowLocked(sibling);
            if (above && above->Visible())
                clip.Subtract(WindowRectOnSurface(*above));
        }
        hold = parent;
        current = hold.get();
    }
    for (HWND childHandle : window.children) {
        auto child = FindWindowLocked(childHandle);
        if (child && child->Visible())
            clip.Subtract(WindowRectOnSurface(*child));
    }
    if (area == SurfaceArea::Paint) {
        RectRegion paint = window.paintClip;
        RECT client = ClientRectOnSurface(window);
        paint.Offset(client.left, client.top);
        clip.IntersectWith(paint);
    }
    return clip;
}

}  // namespace

bool AcquireWindowSurface(HWND hwnd, SurfaceArea area, WindowSurfaceView* view) {
    *view = WindowSurfaceView{};
    std::lock_guard lock(WindowLock());
    view->generation = WindowSurfaceGeneration();
    auto window = FindWindowLocked(hwnd);
    if (!window)
        return false;
    auto top = FindWindowLocked(TopLevelOfLocked(hwnd));
    if (!top)
        return false;
    view->topLevel = top->hwnd;
    RECT windowRect = WindowRectOnSurface(*window);
    RECT areaRect = area == SurfaceArea::Window ? windowRect : ClientRectOnSurface(*window);
    view->origin = {areaRect.left, areaRect.top};
    const std::shared_ptr<SurfaceBuffer>& surface = top->surface;
    if (!surface)
        return true;
    view->keepAlive = surface;
    view->bits = surface->Bits();
    view->strideBytes = surface->StrideBytes();
    view->width = surface->Width();
    view->height = surface->Height();
    if (!IsVisibleLocked(*window))
        return true;
    RECT surfaceBounds{0, 0, surface->Width(), surface->Height()};
    view->clip = VisibleRegionLocked(*window, area, surfaceBounds).Rects();
    return true;
}

void AddSurfaceDamage(HWND topLevel, const RECT& surfaceRect) {
    if (RectEmpty(surfaceRect))
        return;
    DamageTable& damage = Damage();
    std::lock_guard lock(damage.lock);
    RectRegion& region = damage.pending[HandleNumber(topLevel)];
    region.Add(surfaceRect);
    region.Simplify(kMaxDamageRects);
}

void FlushSurfaceDamage() {
    std::unordered_map<std::uint32_t, RectRegion> pending;
    {
        DamageTable& damage = Damage();
        std::lock_guard lock(damage.lock);
        if (damage.pending.empty())
            return;
        pending.swap(damage.pending);
    }
    for (auto& [number, region] : pending)
        ReportDamageToPanel(HandleFromNumber(number), region.Rects());
}

bool UpdateSurfaceLocked(Window& window) {
    if (window.IsChild())
        return true;
    int width = window.rect.right - window.rect.left;
    int height = window.rect.bottom - window.rect.top;
    if (width <= 0 || height <= 0) {
        window.surface.reset();
        BumpSurfaceGeneration();
        return true;
    }
    if (window.surface && window.surface->Width() == width && window.surface->Height() == height)
        return true;
    auto surface = SurfaceBuffer::Create(width, height);
    if (!surface)
        return false;
    if (window.surface)
        surface->CopyFrom(*window.surface);
    window.surface = std::move(surface);
    BumpSurfaceGeneration();
    if (window.published)
        HostSurfaceAttach(window.hwnd, window.surface->Fd(), window.surface->Serial(),
                          window.surface->Width(), window.surface->Height());
    return true;
}

}  // namespace nemar::user
