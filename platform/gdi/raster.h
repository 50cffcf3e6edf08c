// Pixel-level building blocks shared by the blits, fills and shapes: raster operations on raw
// pixel values, walking the boxes of a clip region, and solid fills with a binary raster
// operation. Raster operations work on the destination's raw pixel values, as the device's
// do, so R2_NOT and DSTINVERT invert every bit of a pixel in any layout.
#pragma once

#include "region_data.h"
#include "surface.h"

#include <cstdint>

namespace nemar::gdi {

// The third byte of a ternary raster operation (SRCCOPY -> 0xCC).
inline std::uint8_t Rop3Code(DWORD rop) {
    return static_cast<std::uint8_t>(rop >> 16);
}
// Whether a ternary code reads the source, the pattern or the destination.
inline bool Rop3UsesSource(std::uint8_t code) {
    return ((code >> 2) ^ code) & 0x33;
}
inline bool Rop3UsesPattern(std::uint8_t code) {
    return ((code >> 4) ^ code) & 0x0F;
}
inline bool Rop3UsesDest(std::uint8_t code) {
    return ((code >> 1) ^ code) & 0x55;
}

// Result of a ternary operation code on pattern, source and destination bits.
std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t dest);
// Result of a binary operation (R2_BLACK .. R2_WHITE) on pen and destination bits.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dest);

// The bits a pixel of `bitsPerPixel` occupies (all 32 for 32-bit pixels).
inline std::uint32_t PixelMask(int bitsPerPixel) {
    return bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
}

// Calls f(y, x0, x1) for each row span of the region inside the surface.
template <class F>
void ForEachSpan(const RegionData& region, F&& f) {
    int count = 0;
    const pixman_box32_t* boxes = region.Boxes(&count);
    for (int i = 0; i < count; ++i) {
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            f(y, boxes[i].x1, boxes[i].x2);
    }
}

// Fills the region (device coordinates, already inside the surface) with a raw pixel value
// combined by a binary raster operation.
void FillRegion(Surface& target, const RegionData& region, std::uint32_t pixel,
                int rop2 = R2_COPYPEN);

}  // namespace nemar::gdi
