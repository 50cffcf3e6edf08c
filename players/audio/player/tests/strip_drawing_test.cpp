// The strip: bar width, clock digits (with the hour cap), the handle's hit rectangle and the
// pixels PaintStrip leaves in a memory DC.
#include "player/strip_drawing.h"

#include <nemar/testing/dib_dc.h>

#include <gtest/gtest.h>

namespace tunora {
namespace {

TEST(StripDrawing, BarWidthAndHandle) {
    struct Case {
        int position, total, width;
    };
    const Case kCases[] = {{50, 100, 184}, {0, 0, 0}, {120, 100, 0}, {100, 100, 368},
                           {1, 368, 1},    {7200, 7200, 368}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.total));
        EXPECT_EQ(ProgressPixels(c.position, c.total), c.width);
    }
    const RECT handle = HandleRect(184, false);
    EXPECT_EQ(handle.left, 238);
    EXPECT_EQ(handle.right, 263);
    EXPECT_EQ(handle.top, 283);
    EXPECT_EQ(HandleRect(184, true).top, 342);
}

TEST(StripDrawing, ClockDigits) {
    struct Case {
        int seconds;
        std::array<int, 6> digits;
    };
    const Case kCases[] = {
        {3725, {0, 1, 0, 2, 0, 5}},
        {0, {0, 0, 0, 0, 0, 0}},
        {359999, {9, 9, 5, 9, 5, 9}},
        {360000 + 61, {9, 9, 0, 1, 0, 1}},  // past 99 hours the hours stay 99
        {-5, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ClockDigits(c.seconds), c.digits);
    }
}

TEST(StripDrawing, PaintsBarRegionAndHandle) {
    nemar::testing::DibDc strip(kStripWidth, kStripHeight);
    const auto pixel = [&](int x, int y) { return strip.At(x, y); };
    const DWORD red = 0xBB3953, grey = 0x949494, track = 0xE6E6E6, back = 0xC1C1C1;

    EXPECT_EQ(PaintStrip(strip.Dc(), nullptr, nullptr, 50, 100, {}), 184);
    EXPECT_EQ(pixel(11, 41), red);
    EXPECT_EQ(pixel(193, 41), red);
    EXPECT_EQ(pixel(197, 41), track);   // the bar ends at x 195, under the handle
    EXPECT_EQ(pixel(194, 30), red);     // the handle (194, 29)-(197, 54)
    EXPECT_EQ(pixel(197, 30), back);

    PaintStrip(strip.Dc(), nullptr, nullptr, 50, 100, {2, 25, 40});
    EXPECT_EQ(pixel(50, 41), red);      // before A
    EXPECT_EQ(pixel(103, 41), grey);    // inside A..B (103 = 11 + 25 x 368 / 100)
    EXPECT_EQ(pixel(160, 41), red);     // after B, still played
    EXPECT_EQ(pixel(195, 30), grey);    // the handle is grey while A-B is set
}

}  // namespace
}  // namespace tunora
