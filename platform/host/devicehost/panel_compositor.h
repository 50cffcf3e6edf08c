// One output's framebuffer (the panel's, the TV's or the HDMI display's): visible top-level
// windows composited bottom to top from their surfaces, redone only where something changed.
// pixman does the copying. An output no window is routed to shows its empty desktop.
#pragma once

#include "devicehost/panel_surfaces.h"
#include "devicehost/video_layers.h"
#include "devicehost/window_table.h"
#include "devicehost/zeroed_pixels.h"

#include <windef.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace nemar::host {

class PanelCompositor {
public:
    PanelCompositor(int width, int height);

    // The size, read under Lock() by other threads: Resize changes it.
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A new size, every pixel the empty desktop; nothing when the size is the same.
    void Resize(int width, int height);
    // Every pixel the empty desktop (no window routed here).
    void Clear();
    // Composes this screen area again from the windows as they are now, with the video layers
    // routed to `output` showing where the windows show the key colour.
    void Compose(const RECT& area, const WindowTable& windows, const SurfaceMap& surfaces,
                 const VideoLayers& layers, DisplayOutput output);

    // The framebuffer, 0x00RRGGBB rows top-down, read under Lock(). Version() grows with every
    // change, so a reader can tell whether it has shown the latest.
    std::mutex& Lock() { return m_lock; }
    const PixelBuffer& Pixels() const { return m_pixels; }
    // For drawing over the composed windows, under Lock(); Touch() then tells the readers.
    std::uint32_t* MutablePixels() { return m_pixels.data(); }
    void Touch() { ++m_version; }
    std::uint64_t Version() const { return m_version; }

private:
    int m_width;
    int m_height;
    std::mutex m_lock;
    PixelBuffer m_pixels;
    std::uint64_t m_version = 0;
};

}  // namespace nemar::host
