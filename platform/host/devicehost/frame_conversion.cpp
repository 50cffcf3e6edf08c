// ConvertYuv420, ConvertYuv420Area and ScaleRgb32. The conversion is integer only, writing each
// picture pixel once. A picture of the frame's own size (the usual full-screen case, and a
// display channel's area) spreads each chroma row's three terms over the row's width once for
// its two luma rows, so the per-pixel loop reads contiguous arrays only and the compiler
// vectorises it.
#include "devicehost/frame_conversion.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nemar::host {
namespace {

// BT.601 limited range in units of 1/256: R = 1.164 (Y - 16) + 1.596 (V - 128), and so on;
// the constants fold the offsets and the rounding in. The chroma terms of a sample:
inline int RedTerm(int v) { return 409 * v - 56992; }
inline int GreenTerm(int u, int v) { return -100 * u - 208 * v + 34784; }
inline int BlueTerm(int u) { return 516 * u - 70688; }

inline std::uint32_t Pack(int t, int red, int green, int blue) {
    const int r = std::clamp((t + red) >> 8, 0, 255);
    const int g = std::clamp((t + green) >> 8, 0, 255);
    const int b = std::clamp((t + blue) >> 8, 0, 255);
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

inline std::uint32_t Pixel(int y, int u, int v) {
    return Pack(298 * y, RedTerm(v), GreenTerm(u, v), BlueTerm(u));
}

// One picture row of the frame's own width from its luma row and its chroma terms.
void ConvertRow(const std::uint8_t* y, const int* red, const int* green, const int* blue,
                int width, std::uint32_t* line) {
    for (int x = 0; x < width; ++x)
        line[x] = Pack(298 * y[x], red[x], green[x], blue[x]);
}

// The source sample of each picture column (or row): nearest, by the centre of the pixel.
std::vector<int> SourceIndexes(int source, int picture) {
    std::vector<int> indexes(static_cast<std::size_t>(picture));
    for (int i = 0; i < picture; ++i)
        indexes[static_cast<std::size_t>(i)] = static_cast<int>(
            (static_cast<std::int64_t>(i) * 2 + 1) * source / (static_cast<std::int64_t>(picture) * 2));
    return indexes;
}

}  // namespace

void ConvertYuv420Area(const Yuv420Planes& planes, int left, int top, int width, int height,
                       std::uint32_t* out, int outStride) {
    // The chroma terms of one chroma row spread over the width, for both of its luma rows.
    std::vector<int> terms(static_cast<std::size_t>(width) * 3);
    int* red = terms.data();
    int* green = red + width;
    int* blue = green + width;
    for (int row = 0; row < height; ++row) {
        const int sy = top + row;
        const std::uint8_t* y = planes.y + static_cast<std::size_t>(sy) * planes.lumaStride + left;
        if (row == 0 || sy % 2 == 0) {
            const std::size_t chromaRow = static_cast<std::size_t>(sy / 2) * planes.chromaStride;
            const std::uint8_t* u = planes.u + chromaRow + left / 2;
            const std::uint8_t* v = planes.v + chromaRow + left / 2;
            for (int x = 0; x < width; ++x) {
                red[x] = RedTerm(v[x >> 1]);
                green[x] = GreenTerm(u[x >> 1], v[x >> 1]);
                blue[x] = BlueTerm(u[x >> 1]);
            }
        }
        ConvertRow(y, red, green, blue, width, out + static_cast<std::size_t>(row) * outStride);
    }
}

void ConvertYuv420(const std::uint8_t* frame, int width, int height, std::uint32_t* out,
                   int outWidth, int outHeight) {
    const std::uint8_t* yPlane = frame;
    const std::uint8_t* uPlane = yPlane + static_cast<std::size_t>(width) * height;
    const std::uint8_t* vPlane = uPlane + static_cast<std::size_t>(width / 2) * (height / 2);
    if (outWidth == width && outHeight == height)
        return ConvertYuv420Area({yPlane, uPlane, vPlane, width, width / 2}, 0, 0, width, height,
                                 out, outWidth);
    const std::vector<int> rows = SourceIndexes(height, outHeight);
    const std::vector<int> columns = SourceIndexes(width, outWidth);
    for (int row = 0; row < outHeight; ++row) {
        const int sy = rows[static_cast<std::size_t>(row)];
        const std::uint8_t* y = yPlane + static_cast<std::size_t>(sy) * width;
        const std::uint8_t* u = uPlane + static_cast<std::size_t>(sy / 2) * (width / 2);
        const std::uint8_t* v = vPlane + static_cast<std::size_t>(sy / 2) * (width / 2);
        std::uint32_t* line = out + static_cast<std::size_t>(row) * outWidth;
        for (int x = 0; x < outWidth; ++x) {
            const int sx = columns[static_cast<std::size_t>(x)];
            line[x] = Pixel(y[sx], u[sx >> 1], v[sx >> 1]);
        }
    }
}

void ScaleRgb32(const std::uint8_t* frame, int width, int height, std::uint32_t* out,
                int outWidth, int outHeight) {
    const std::vector<int> rows = SourceIndexes(height, outHeight);
    const std::vector<int> columns = SourceIndexes(width, outWidth);
    for (int row = 0; row < outHeight; ++row) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(
            frame + static_cast<std::size_t>(rows[static_cast<std::size_t>(row)]) * width * 4);
        std::uint32_t* line = out + static_cast<std::size_t>(row) * outWidth;
        if (outWidth == width) {
            std::memcpy(line, source, static_cast<std::size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < outWidth; ++x)
            line[x] = source[columns[static_cast<std::size_t>(x)]] & 0x00FFFFFFu;
    }
}

}  // namespace nemar::host
