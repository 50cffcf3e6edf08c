// The pixels every decoder produces and every bitmap holds: 32 bits per pixel, bytes blue,
// green, red and alpha (255 where the source has none), rows top-down without padding.
#pragma once

#include <imagingapi.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace nemar::imaging {

struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    // An all-zero picture of the size; false when it is empty or too large to hold.
    bool Allocate(UINT w, UINT h);
    std::uint8_t* Row(UINT y) { return pixels.data() + std::size_t(y) * width * 4; }
    const std::uint8_t* Row(UINT y) const { return pixels.data() + std::size_t(y) * width * 4; }
    std::size_t Stride() const { return std::size_t(width) * 4; }
    // Whether `part` is a non-empty rectangle inside the picture.
    bool Holds(const RECT& part) const;
};

// Whether `part` is a non-empty rectangle inside a width x height picture.
bool RectWithin(const RECT& part, UINT width, UINT height);

// A copy of the width x height part at (left, top), which the picture must hold; nullopt when
// it cannot be allocated.
std::optional<Picture> Cut(const Picture& picture, UINT left, UINT top, UINT width, UINT height);

// The facts of a picture as its file gives them, read without decoding the pixels.
struct SourceFacts {
    GUID format = GUID_NULL;
    PixelFormat pixelFormat = PixelFormatDontCare;
    UINT width = 0;
    UINT height = 0;
    double xdpi = 96;  // files without a resolution are taken as 96 dots per inch
    double ydpi = 96;
    UINT flags = 0;
    // Palette BMPs give their facts but no pixels: the viewer reads them with its own reader.
    bool decodable = true;
};

// The largest side and area the component decodes: a file claiming more is refused, so a
// hostile header cannot ask for gigabytes.
inline constexpr UINT kMaxSide = 32768;
inline constexpr std::uint64_t kMaxPixels = 200'000'000;

// Whether a picture of w x h is one the component holds: not empty and within the limits.
inline bool WithinLimits(UINT w, UINT h) {
    return w != 0 && h != 0 && w <= kMaxSide && h <= kMaxSide && std::uint64_t(w) * h <= kMaxPixels;
}

}  // namespace nemar::imaging
