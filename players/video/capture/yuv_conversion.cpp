// ConvertYuv420ToBgrx: BT.601 with the coefficients scaled by 256 and rounded.
#include "yuv_conversion.h"

#include <algorithm>

namespace cinora {
namespace {

// Converts planar 4:2:0 rows to 4-byte BGR pixels in integer arithmetic, clamping results that
// fall outside a byte. The band routine does all the work; the whole-picture call is one band
// starting at row 0.
inline std::uint8_t Clamp(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

void ConvertYuv420RowsToBgrx(const Yuv420Frame& frame, int top, int rowCount, std::uint8_t* bgrx) {
    const int width = frame.width;
    const int chromaWidth = ChromaOf(width, frame.height).width;
    for (int j = top; j < top + rowCount; ++j) {
        const std::uint8_t* luma = frame.y + static_cast<std::size_t>(j) * width;
        const std::size_t chromaRow = static_cast<std::size_t>(j / 2) * chromaWidth;
        const std::uint8_t* cb = frame.u + chromaRow;
        const std::uint8_t* cr = frame.v + chromaRow;
        // Input is addressed by frame row, output by band row: with top = 16, row 18 is written as
        // row 2.
        std::uint8_t* out = bgrx + static_cast<std::size_t>(j - top) * width * 4;
        for (int i = 0; i < width; ++i, out += 4) {
            const int t = 298 * luma[i];
            const int U = cb[i / 2];
            const int V = cr[i / 2];
            // Each constant folds in the offsets and rounding: 298 x 16 + 516 x 128 - 128 = 70688.
            // Luma 126 with U 128 gives 32908 >> 8 = 128.
            out[0] = Clamp((t + 516 * U - 70688) >> 8);
            out[1] = Clamp((t - 100 * U - 208 * V + 34784) >> 8);
            out[2] = Clamp((t + 409 * V - 56992) >> 8);
        }
    }
}

void ConvertYuv420ToBgrx(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, std::uint8_t* bgrx) {
    ConvertYuv420RowsToBgrx({y, u, v, width, height}, 0, height, bgrx);
}

}  // namespace cinora
