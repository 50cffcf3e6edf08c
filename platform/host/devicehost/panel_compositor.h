// The panel's framebuffer: visible top-level windows composited bottom to top from their
// surfaces, redone only where something changed. pixman does the copying.
#pragma once

#include "devicehost/panel_surfaces.h"
#include "devicehost/window_table.h"

#include <windef.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace nemar::host {

class PanelCompositor {
public:
    PanelCompositor(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Composes this screen area again from the windows as they are now.
    void Compose(const RECT& area, const WindowTable& windows, const SurfaceMap& surfaces);

    // The framebuffer, 0x00RRGGBB rows top-down, read under Lock(). Version() grows with every
    // change, so a reader can tell whether it has shown the latest.
    std::mutex& Lock() { return m_lock; }
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }
    std::uint64_t Version() const { return m_version; }

private:
    int m_width;
    int m_height;
    std::mutex m_lock;
    std::vector<std::uint32_t> m_pixels;
    std::uint64_t m_version = 0;
};

}  // namespace nemar::host
