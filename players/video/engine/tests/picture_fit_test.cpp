// Picture placement: the destination of each aspect mode in the panel, the list preview and
// the external rasters, the zero-size cases, and the display ratios that stream aspect values
// give.
#include "picture_fit.h"

#include <gtest/gtest.h>

namespace {

using _Video::Area;
using _Video::FitPicture;
using _Video::FitRequest;
using _Video::RatioFromAspectValue;

constexpr Area kPanel{0, 0, 800, 480};
constexpr Area kListPreview{56, 28, 388, 256};
constexpr Area kHdmi1080{0, 0, 1920, 1080};

// In modes 0 and 1 the picture takes a fixed shape: 4:3 at full panel height is 480 x 4/3 = 640
// wide, leaving 80 on each side, and 16:9 at full width is 450 high, leaving 15 above and below.
// Mode 2 uses the display ratio, or width over height when that ratio is 0.
TEST(PictureFit, DestinationForEachModeAndArea) {
    struct Case {
        const char* name;
        int mode;
        Area area;
        int width, height;
        float ratio;
        bool halveY;
        Area expected;
    };
    // The preview's 4:3 width is 256 x 4/3 = 341.3, brought down to the even 340, so x is 56 +
    // (388 - 340) / 2 = 80. For 1920 x 800 in the 1080 raster the top margin of 140 is halved to
    // 70 and the height is kept. An own-size picture larger than the area is scaled down in its
    // own shape.
    const Case cases[] = {
        {"own size fits", 3, kPanel, 320, 240, 0, false, {240, 120, 320, 240}},
        {"own size too large", 3, kPanel, 1280, 720, 0, false, {0, 15, 800, 450}},
        {"4:3", 0, kPanel, 320, 240, 0, false, {80, 0, 640, 480}},
        {"whole area", 4, kPanel, 320, 240, 0, false, {0, 0, 800, 480}},
        {"display ratio 16:9", 2, kPanel, 720, 480, 1.777778f, false, {0, 15, 800, 450}},
        {"16:9 mode", 1, kPanel, 320, 240, 0, false, {0, 15, 800, 450}},
        {"interlaced 1080 halves y", 2, kHdmi1080, 1920, 800, 0, true, {0, 70, 1920, 800}},
        {"preview, tall picture", 2, kListPreview, 176, 144, 0, false, {94, 28, 312, 256}},
        {"preview, 4:3 rounds to even", 0, kListPreview, 176, 144, 0, false, {80, 28, 340, 256}},
        {"zero video size keeps the area", 2, kPanel, 0, 0, 0, false, kPanel},
        {"zero height keeps the area", 3, kPanel, 640, 0, 0, false, kPanel},
        {"zero area width", 4, Area{10, 10, 0, 0}, 320, 240, 0, false, Area{10, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitRequest request;
        request.mode = c.mode;
        request.area = c.area;
        request.videoWidth = c.width;
        request.videoHeight = c.height;
        request.displayAspectRatio = c.ratio;
        request.halveY = c.halveY;
        Area fitted = FitPicture(request);
        EXPECT_EQ(fitted.x, c.expected.x);
        EXPECT_EQ(fitted.y, c.expected.y);
        EXPECT_EQ(fitted.width, c.expected.width);
        EXPECT_EQ(fitted.height, c.expected.height);
    }
}

// The base is the ratio before the stream's value is applied, and it comes back unchanged for a
// zero divisor, an index without a ratio or an unknown kind.
TEST(PictureFit, RatioFromEachKindOfAspectValue) {
    struct Case {
        const char* name;
        int kind, value;
        float base, expected;
    };
    // Kind 0 holds either a table index or, in the upper and lower 16 bits, an explicit pair:
    // 32:27 on 1.5 gives 1.7778. Kind 1 packs its pair into two bytes. Kind 2 codes name the
    // finished display ratio and so replace the base, except code 1, which keeps it.
    const Case cases[] = {
        {"H.264 index 1", 0, 1, 1.5f, 1.5f},
        {"H.264 index 3 (10:11)", 0, 3, 1.5f, 1.5f * 10 / 11},
        {"H.264 index 13 (160:99)", 0, 13, 1.0f, 160.0f / 99},
        {"H.264 index 14", 0, 14, 1.5f, 1.5f},
        {"H.264 explicit 32:27", 0, (32 << 16) | 27, 1.5f, 1.5f * 32 / 27},
        {"H.264 explicit over 0", 0, 32 << 16, 1.5f, 1.5f},
        {"packed 4:3", 1, (4 << 8) | 3, 1.0f, 4.0f / 3},
        {"packed over 0", 1, 4 << 8, 1.2f, 1.2f},
        {"MPEG-2 4:3", 2, 2, 1.0f, 1.333333f},
        {"MPEG-2 16:9 whatever the coded size", 2, 3, 1.2f, 1.777778f},
        {"MPEG-2 2.21", 2, 4, 1.0f, 2.21f},
        {"MPEG-2 square", 2, 1, 1.25f, 1.25f},
        {"MPEG-4 40:33", 3, 5, 1.0f, 40.0f / 33},
        {"MPEG-4 extended", 3, 15, 1.25f, 1.25f},
        {"unknown kind", 7, 3, 1.25f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RatioFromAspectValue(c.kind, c.value, c.base), c.expected, 1e-5);
    }
}

}  // namespace
