// The photo output's alignment, scaler registers and zoom arithmetic.
#include "yuv_render_geometry.h"

#include <algorithm>

namespace pictora {
namespace {

// Turns rectangles and zoom requests into numbers the photo hardware can take, without touching
// hardware or keeping state. PlanZoom works out which part of the picture fits where on the
// output, AlignRender rounds such a pair of rectangles, and ScalerProgram turns the aligned crop
// into register values.
constexpr double kMaxZoom = 4.0;
constexpr LONG kMinRenderWidth = 16;
constexpr LONG kMinRenderHeight = 2;

// Works only for multiples that are powers of two. It rounds towards minus infinity: 37 to 32 for
// 16, and -3 to -8 for 8.
LONG Down(LONG value, LONG multiple) {
    return value & ~(multiple - 1);
}

DWORD Halves(DWORD low, DWORD high) {
    return (low & 0xFFFF) | (high << 16);
}

// The crop start on one axis: the last `size` of `extent` when the centre lies near its end,
// the first when near its start, else centred.
LONG CropStart(LONG centre, LONG size, LONG extent) {
    // With an extent of 1000 and a size of 200, a centre of 950 gives 800, 50 gives 0 and 500
    // gives 400, so the crop stays inside the picture.
    if (centre >= extent - size / 2)
        return extent - size;
    if (centre <= size / 2)
        return 0;
    return centre - size / 2;
}

}  // namespace

AlignedRects AlignRender(const RECT& crop, const RECT& out) {
    AlignedRects a;
    a.crop = {Down(crop.left, 16), Down(crop.top, 2), Down(crop.right, 16), Down(crop.bottom, 2)};
    a.out.left = Down(out.left, 8);
    a.out.top = Down(out.top, 2);
    a.out.bottom = Down(out.bottom, 2);
    // The width is rounded from the unaligned edges: 13 to 700 gives left 8, width 672 and right
    // 680. Below 16 it would round to nothing, so the right edge is aligned by itself: 13 to 25
    // becomes 8 to 24.
    LONG width = Down(out.right - out.left, 16);
    a.out.right = width < 16 ? Down(out.right, 8) : a.out.left + width;
    return a;
}

std::array<ScalerWrite, kScalerWrites> ScalerProgram(const ScalerJob& j) {
    const DWORD left = static_cast<DWORD>(j.crop.left);
    const DWORD top = static_cast<DWORD>(j.crop.top);
    const DWORD cropW = static_cast<DWORD>(j.crop.right - j.crop.left);
    const DWORD cropH = static_cast<DWORD>(j.crop.bottom - j.crop.top);
    const DWORD lines = j.height + (j.extraLines & 0xFF);
    const DWORD y = j.source + top * j.stride + left;
    // Chroma has half the lines and half the columns, so top and left are halved. For stride 640,
    // 480 lines and a crop at (32, 10), u is source + 307200 + 1600 + 16.
    const DWORD u = j.source + lines * j.stride + (j.stride / 2) * (top / 2) + left / 2;
    const DWORD v = u + lines * j.stride / 4;
    // Format 4 puts twice the stride in both halves; otherwise the low half holds the luma stride
    // and the high half the chroma stride, 640 and 320 for a 640 wide frame.
    const DWORD offsets = j.format == 4 ? (j.stride << 17) | (j.stride << 1)
                                        : j.stride | ((j.stride & ~1u) << 15);
    const DWORD destU = j.dest + j.outH * j.outW;
    const DWORD destV = destU + j.outH * j.outW / 4;
    // Source pixels per output pixel in 1/256 steps: 256 is unscaled, and 640 to 320 gives 512. An
    // empty output gives 0 instead of a division by zero.
    const DWORD factorX = j.outW ? (cropW << 8) / j.outW : 0;
    const DWORD factorY = j.outH ? (cropH << 8) / j.outH : 0;
    return {{{0x00, y},
             {0x04, u},
             {0x08, v},
             {0x0C, Halves(cropW, cropH)},
             {0x10, offsets},
             {0x14, j.format},
             {0x20, j.dest},
             {0x24, destU},
             {0x28, destV},
             {0x2C, Halves(j.outW, j.outH)},
             {0x30, Halves(j.outW, j.outW / 2)},
             {0x34, 3},
             {0x40, Halves(factorX, factorY)},
             {0x48, 1u << 4}}};
}

ZoomPlan PlanZoom(const RECT& view, POINT centre, int pictureW, int pictureH, int screenW,
                  int screenH, int rotation) {
    ZoomPlan plan;
    const bool quarter = rotation == 1 || rotation == 3;
    LONG viewW = view.right - view.left, viewH = view.bottom - view.top;
    // The view is measured on the turned output, so its sides are swapped to compare with the
    // picture's own.
    if (quarter)
        std::swap(viewW, viewH);
    // The plan returned here has render false, and the divisions below are avoided.
    if (pictureW <= 0 || pictureH <= 0)
        return plan;
    const double byHeight = static_cast<double>(viewH) / pictureH;
    const double byWidth = static_cast<double>(viewW) / pictureW;
    plan.factor = std::min(byHeight <= byWidth ? byHeight : byWidth, kMaxZoom);

    // Half the net overflow past the screen edges: a view from -200 to 800 on an 800 wide screen
    // gives -100, which moves an unturned centre 100 to the right.
    const LONG shiftX = (std::min<LONG>(view.left, 0) + std::max<LONG>(view.right - screenW, 0)) / 2;
    const LONG shiftY = (std::min<LONG>(view.top, 0) + std::max<LONG>(view.bottom - screenH, 0)) / 2;
    const POINT byRotation[] = {{centre.x - shiftX, centre.y - shiftY},
                                {centre.y - shiftX, centre.x + shiftY},
                                {centre.x + shiftX, centre.y + shiftY},
                                {centre.y + shiftX, centre.x - shiftY}};
    plan.centre = byRotation[rotation & 3];

    const LONG outW = quarter ? screenH : screenW, outH = quarter ? screenW : screenH;
    const LONG scaledW = static_cast<LONG>(pictureW * plan.factor);
    const LONG scaledH = static_cast<LONG>(pictureH * plan.factor);
    plan.out.left = std::max<LONG>(outW / 2 - scaledW / 2, 0);
    plan.out.right = std::min<LONG>(plan.out.left + scaledW, outW);
    plan.out.top = std::max<LONG>(outH / 2 - scaledH / 2, 0);
    plan.out.bottom = std::min<LONG>(plan.out.top + scaledH, outH);

    const LONG renderW = plan.out.right - plan.out.left;
    const LONG renderH = plan.out.bottom - plan.out.top;
    const LONG cropW = plan.factor > 0 ? static_cast<LONG>(renderW / plan.factor) : 0;
    const LONG cropH = plan.factor > 0 ? static_cast<LONG>(renderH / plan.factor) : 0;
    plan.crop.left = CropStart(plan.centre.x, cropW, pictureW);
    plan.crop.right = plan.crop.left + cropW;
    plan.crop.top = CropStart(plan.centre.y, cropH, pictureH);
    plan.crop.bottom = plan.crop.top + cropH;
    // Enlarging beyond twice is refused although the factor may reach 4: at 4, an 800 wide output
    // has a 200 wide crop, and 800 exceeds 400.
    plan.render = renderW >= kMinRenderWidth && renderH >= kMinRenderHeight && renderW <= 2 * cropW;
    return plan;
}

}  // namespace pictora
