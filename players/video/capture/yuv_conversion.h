// The conversion of a decoded 4:2:0 frame (limited-range BT.601 YCbCr) into the 32-bit rows the
// JPEG encoder takes: blue, green, red and an unused fourth byte per pixel, top-down.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cinora {

// The chroma planes of a frame: (width + 1) / 2 samples a row, (height + 1) / 2 rows, so an odd
// width or height keeps its last column or row of colour.
struct ChromaSize {
    int width;
    int height;
};
constexpr ChromaSize ChromaOf(int width, int height) {
    return {(width + 1) / 2, (height + 1) / 2};
}
constexpr std::size_t ChromaBytes(int width, int height) {
    const ChromaSize c = ChromaOf(width, height);
    return static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
}

// A decoded frame's three planes as the renderer left them.
struct Yuv420Frame {
    const std::uint8_t* y;
    const std::uint8_t* u;
    const std::uint8_t* v;
    int width;
    int height;
};

// Writes rowCount rows of the frame from row `top` on (width pixels each, stride 4 x width) into
// bgrx, which holds the first of them. Integer arithmetic only, each output pixel written once;
// the fourth byte is left as it was. The rows must lie inside the frame.
void ConvertYuv420RowsToBgrx(const Yuv420Frame& frame, int top, int rowCount, std::uint8_t* bgrx);

// The whole frame: width x height pixels.
void ConvertYuv420ToBgrx(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, std::uint8_t* bgrx);

}  // namespace cinora
