// The photo output's arithmetic: how a render request's rectangles are aligned for the scaler
// and the channel, the scaler's register values, and how a zoomed view becomes a crop of the
// picture. Pure functions; the renderer (yuv_renderer.h) applies them to the hardware.
#pragma once

#include <windef.h>

#include <array>
#include <cstdint>

namespace pictora {

struct AlignedRects {
    RECT crop;  // left and right multiples of 16, top and bottom even
    RECT out;   // left a multiple of 8, top and bottom even, width a multiple of 16
};
AlignedRects AlignRender(const RECT& crop, const RECT& out);

struct ScalerJob {
    DWORD source = 0;  // physical address of the frame's luminance plane
    DWORD stride = 0;  // the frame's width
    DWORD height = 0;
    DWORD extraLines = 0;
    RECT crop{};
    DWORD format = 3;
    DWORD dest = 0;  // physical address of the output's luminance plane
    DWORD outW = 0, outH = 0;
};
// Register offset and value, in the order they are written (the start at 0x44 excluded).
struct ScalerWrite {
    DWORD offset;
    DWORD value;
};
inline constexpr int kScalerWrites = 14;
std::array<ScalerWrite, kScalerWrites> ScalerProgram(const ScalerJob& job);

struct ZoomPlan {
    double factor = 0;   // output pixels per picture pixel, at most 4
    POINT centre{};      // the picture point the crop is centred on, after the overflow shift
    RECT out{};          // where the crop goes on the output
    RECT crop{};         // the part of the picture rendered
    bool render = false; // the output is wide and high enough and not over twice the crop
};
// view: where the whole zoomed picture lies on the output; rotation 0..3 quarter turns.
ZoomPlan PlanZoom(const RECT& view, POINT centre, int pictureW, int pictureH, int screenW,
                  int screenH, int rotation);

}  // namespace pictora
