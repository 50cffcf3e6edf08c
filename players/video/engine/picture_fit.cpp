// Aspect ratios from the stream's aspect information, and the fitting of a picture into a
// display area for each aspect mode.
#include "picture_fit.h"

#include <cstdint>

namespace _Video {

namespace {

// Reduces aspect codes to a ratio and fits a picture of that ratio into an area, using nothing but
// its arguments. Most aspect kinds describe the shape of a pixel and are multiplied by the coded
// proportions, while MPEG-2's fixed codes are the display ratio itself. FitPicture first settles a
// proportion pw:ph, then a size, and last a centred position. Codes outside the tables leave the
// coded proportions as they are.
struct Ratio {
    int numerator, denominator;
};

// The sample aspect ratios of H.264's aspect_ratio_idc 1 to 13.
constexpr Ratio kH264SampleAspect[] = {
    {1, 1},   {12, 11}, {10, 11}, {16, 11}, {40, 33}, {24, 11},  {20, 11},
    {32, 11}, {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99},
};

// MPEG-4 Visual's pixel aspect ratio codes 1 to 5.
constexpr Ratio kMpeg4PixelAspect[] = {{1, 1}, {12, 11}, {10, 11}, {16, 11}, {40, 33}};

// A zero denominator gives 1, meaning square pixels, so the product with base stays base.
float Divide(int numerator, int denominator) {
    return denominator == 0 ? 1.0f : float(numerator) / float(denominator);
}

float H264SampleAspect(int value) {
    unsigned bits = unsigned(value);
    // A table index never reaches the upper half, so a non-zero upper half marks a packed pair:
    // 0x00280021 is 40/33, about 1.21.
    if (bits >> 16)
        return Divide(int(bits >> 16), int(bits & 0xFFFF));
    if (value >= 1 && value <= 13)
        return Divide(kH264SampleAspect[value - 1].numerator,
                      kH264SampleAspect[value - 1].denominator);
    return 1.0f;
}

// The fixed codes ignore base: code 3 is 16:9 for 720x576 and 720x480 alike.
float Mpeg2DisplayAspect(int value, float base) {
    switch (value) {
        case 2:
            return 1.333333f;
        case 3:
            return 1.777778f;
        case 4:
            return 2.21f;
        default:
            return base;
    }
}

// The remainder keeps the sign, so 341 becomes 340 and -3 becomes -2.
int EvenTowardsZero(int value) {
    return value - value % 2;
}

}  // namespace

float RatioFromAspectValue(int kind, int value, float base) {
    switch (kind) {
        case kAspectKindH264:
            return H264SampleAspect(value) * base;
        case kAspectKindPacked:
            // 0x0C0B is read as 12 over 11.
            return Divide((value >> 8) & 0xFF, value & 0xFF) * base;
        case kAspectKindMpeg2:
            return Mpeg2DisplayAspect(value, base);
        case kAspectKindMpeg4:
            if (value >= 1 && value <= 5)
                return Divide(kMpeg4PixelAspect[value - 1].numerator,
                              kMpeg4PixelAspect[value - 1].denominator) *
                       base;
            return base;
        default:
            return base;
    }
}

Area FitPicture(const FitRequest& request) {
    const Area& area = request.area;
    int pw = area.width, ph = area.height;
    if (request.mode == kAspect4x3) {
        pw = 4;
        ph = 3;
    } else if (request.mode == kAspect16x9) {
        pw = 16;
        ph = 9;
    } else if (request.mode == kAspectSource || request.mode == kAspectSourceSize) {
        pw = request.videoWidth;
        ph = request.videoHeight;
        // The height stays and the width is derived: 576 lines at 1.777778 give 1024. In fill mode
        // pw and ph remain the area's own size.
        if (request.displayAspectRatio != 0)
            pw = int(float(request.videoHeight) * request.displayAspectRatio);
    }
    // Nothing to keep the proportions of: the display area as it is.
    if (pw <= 0 || ph <= 0)
        return area;
    Area fitted;
    // The source's own size is used unscaled and may be odd.
    if (request.mode == kAspectSourceSize && pw <= area.width && ph <= area.height) {
        fitted.width = pw;
        fitted.height = ph;
    } else {
        fitted.width = area.width;
        // Full width is tried first: 16:9 in 800x480 gives a height of 450. For 4:3 the height
        // would be 600, so it is cut to 480 and the width becomes 640. The 64-bit product keeps
        // large sizes from overflowing.
        fitted.height = int(std::int64_t(area.width) * ph / pw);
        if (fitted.height > area.height) {
            fitted.height = area.height;
            fitted.width = int(std::int64_t(area.height) * pw / ph);
        }
        // 4:3 in 388x256 gives 341x256, rounded to 340x256. Rounding before centring lets the
        // position use the final size.
        fitted.width = EvenTowardsZero(fitted.width);
        fitted.height = EvenTowardsZero(fitted.height);
    }
    fitted.x = area.x + (area.width - fitted.width) / 2;
    fitted.y = area.y + (area.height - fitted.height) / 2;
    // Only y is halved, after centring: 16:9 in 720x480 gives height 404 and y = 38, then 19.
    if (request.halveY)
        fitted.y /= 2;
    return fitted;
}

}  // namespace _Video
