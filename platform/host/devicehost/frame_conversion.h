// A video frame turned into the XRGB picture the compositor shows: 4:2:0 planes converted with
// the limited-range BT.601 fixed-point rule the device's frame capture also uses, or XRGB rows
// copied; either scaled to the picture's size by nearest sample, as the display controller's
// layer scaler does.
#pragma once

#include <cstdint>

namespace nemar::host {

// `frame` holds the Y plane (width x height), then U and V (width/2 x height/2); width and
// height are even. `out` has outWidth x outHeight pixels.
void ConvertYuv420(const std::uint8_t* frame, int width, int height, std::uint32_t* out,
                   int outWidth, int outHeight);

// Three 4:2:0 planes with their own line offsets (a display channel's source).
struct Yuv420Planes {
    const std::uint8_t* y;
    const std::uint8_t* u;
    const std::uint8_t* v;
    int lumaStride;
    int chromaStride;
};

// The planes' pixels from (left, top), even, of width x height into `out`, rows of outStride
// pixels, at their own size.
void ConvertYuv420Area(const Yuv420Planes& planes, int left, int top, int width, int height,
                       std::uint32_t* out, int outStride);

// `frame` holds top-down rows of width XRGB pixels.
void ScaleRgb32(const std::uint8_t* frame, int width, int height, std::uint32_t* out,
                int outWidth, int outHeight);

}  // namespace nemar::host
