// PanelCompositor: one pass of pixman SRC copies per window over the changed area.
#include "devicehost/panel_compositor.h"

#include "devicehost/screen_rects.h"

#include <pixman.h>

#include <algorithm>

namespace nemar::host {
namespace {

// What the panel shows where no window is: the device's empty desktop colour. A fresh
// framebuffer is zeroed memory, which is this colour.
constexpr std::uint32_t kDesktopColor = 0x000000;
// The constructor and Resize rely on this: they never fill their buffers, so a non-zero colour
// would show in a new framebuffer until Clear or Compose wrote it.
static_assert(kDesktopColor == 0);

}  // namespace

PanelCompositor::PanelCompositor(int width, int height)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * height) {}

// The same size returns before the version moves, so the picture stays and readers have nothing to
// redraw. A real change replaces the buffer, so a pixel pointer taken earlier must not be used
// afterwards.
void PanelCompositor::Resize(int width, int height) {
    std::lock_guard lock(m_lock);
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_pixels = PixelBuffer(static_cast<std::size_t>(width) * height);
    ++m_version;
}

void PanelCompositor::Clear() {
    std::lock_guard lock(m_lock);
    std::fill(m_pixels.begin(), m_pixels.end(), kDesktopColor);
    ++m_version;
}

void PanelCompositor::Compose(const RECT& area, const WindowTable& windows,
                              const SurfaceMap& surfaces, const VideoLayers& layers,
                              DisplayOutput output) {
    std::lock_guard lock(m_lock);
    // Clipping keeps the fill below inside the buffer: on an 800x480 output, {-10, 470, 50, 500}
    // becomes {0, 470, 50, 480}. An area wholly outside leaves the version alone.
    RECT dirty = Intersect(area, RECT{0, 0, m_width, m_height});
    if (Empty(dirty))
        return;
    pixman_image_t* screen =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, m_width, m_height, m_pixels.data(), m_width * 4);
    if (!screen)
        return;
    // The area goes back to the desktop colour first, so a window that moved away or closed leaves
    // nothing behind.
    for (int y = dirty.top; y < dirty.bottom; ++y)
        std::fill_n(m_pixels.data() + static_cast<std::size_t>(y) * m_width + dirty.left,
                    dirty.right - dirty.left, kDesktopColor);
    // Bottom first, so the windows above cover those below.
    std::vector<std::uint32_t> order = windows.List(0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const HostWindow* window = windows.Get(*it);
        const MappedSurface* surface = surfaces.Find(*it);
        if (!window || !surface || !windows.ShowsOnScreen(*window))
            continue;
        // The smaller of surface and window wins, so a copy never reads past the surface while the
        // two sizes differ: a window {100, 50, 300, 200} with a 160x150 surface covers {100, 50,
        // 260, 200}.
        RECT place{window->rect[0], window->rect[1],
                   window->rect[0] + std::min(surface->width, window->rect[2] - window->rect[0]),
                   window->rect[1] + std::min(surface->height, window->rect[3] - window->rect[1])};
        RECT part = Intersect(place, dirty);
        if (Empty(part))
            continue;
        pixman_image_t* source =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, surface->width, surface->height,
                                     const_cast<std::uint32_t*>(surface->bits), surface->width * 4);
        if (!source)
            continue;
        // The source offset is the part's distance from the window's corner: with the window at x
        // 100 and the part starting at 120, copying starts at surface column 20.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, screen, part.left - place.left,
                                 part.top - place.top, 0, 0, part.left, part.top,
                                 part.right - part.left, part.bottom - part.top);
        pixman_image_unref(source);
    }
    pixman_image_unref(screen);
    // Layers come last because they look for the key colour in the finished window pixels.
    layers.ShowThrough(m_pixels.data(), m_width, m_height, dirty, output);
    ++m_version;
}

}  // namespace nemar::host
