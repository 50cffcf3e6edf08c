// Zoom steps, pan limits and where the picture area puts a picture.
#include "picture_zoom.h"

#include <gtest/gtest.h>

namespace pictora {
namespace {

// Checks the picture area's zoom and placement arithmetic without a window, feeding plain sizes to
// the functions and comparing the numbers that come back. Zooming in climbs from 1 over 1.5, 2 and
// 3 up to 8, where it stops. Zooming out comes back down and, from 1, goes to the scale that fits
// the 690x480 area. The zoom decides how far a picture can be panned, and that limit then bounds a
// move. The destination functions turn a picture's size into the rectangle it is drawn in.
TEST(PictureZoom, ZoomInSteps) {
    struct Case {
        double from, to;
        bool changed;
    };
    const Case cases[] = {{0.4, 1.0, true}, {1.0, 1.5, true}, {1.5, 2.0, true},
                          {2.0, 3.0, true}, {7.0, 8.0, true}, {8.0, 8.0, false}};
    for (const Case& c : cases) {
        ZoomStep step = ZoomInStep(c.from);
        EXPECT_DOUBLE_EQ(step.zoom, c.to) << "from " << c.from;
        EXPECT_EQ(step.changed, c.changed) << "from " << c.from;
    }
}

TEST(PictureZoom, ZoomOutSteps) {
    struct Case {
        const char* name;
        double from;
        int w, h;
        double to;
    };
    // At 1.0 a picture that fits the area has no smaller step. A larger one drops to its fitting
    // scale: 1380x480 is wider in shape than 690x480, so the width decides and gives 690 / 1380 =
    // 0.5.
    const Case cases[] = {
        {"3 to 2", 3.0, 4000, 3000, 2.0},
        {"2 to 1.5", 2.0, 4000, 3000, 1.5},
        {"1.5 to 1", 1.5, 4000, 3000, 1.0},
        {"fits: stays", 1.0, 600, 400, 1.0},
        {"wide: by width", 1.0, 1380, 480, 690.0 / 1380},
        {"tall: by height", 1.0, 960, 960, 0.5},
        {"aspect exactly 1.4375: by height", 1.0, 1380, 960, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ZoomOutStep(c.from, c.w, c.h, 690, 480).zoom, c.to) << c.name;
}

TEST(PictureZoom, PanStaysInsideThePicture) {
    // At zoom 2 a 2000x1000 picture shows 345x240 source pixels of the 690x480 area.
    POINT limit = PanLimits(2.0, 2000, 1000, 690, 480, 0, 0);
    EXPECT_EQ(limit.x, 2000 - 345);
    EXPECT_EQ(limit.y, 1000 - 240);
    // At 1.0 or less the shown rectangle of the last draw decides.
    limit = PanLimits(1.0, 1000, 600, 690, 480, 690, 480);
    EXPECT_EQ(limit.x, 310);
    EXPECT_EQ(limit.y, 120);
    EXPECT_EQ(PanLimits(1.0, 300, 200, 690, 480, 300, 200).x, 0);

    // The arguments are position, move and limit: 100 + 50 = 150 is held at 120, and 10 - 50 = -40
    // at 0. A negative limit also yields 0, so the lower bound wins.
    EXPECT_EQ(ClampPan(100, 50, 120), 120);
    EXPECT_EQ(ClampPan(10, -50, 120), 0);
    EXPECT_EQ(ClampPan(10, 20, 120), 30);
    EXPECT_EQ(ClampPan(10, 20, -5), 0);
}

TEST(PictureZoom, Destinations) {
    const RECT area{55, 0, 745, 480};
    const RECT full{0, 0, 800, 480};
    struct Case {
        const char* name;
        int w, h;
        RECT area;
        double aspect;
        RECT expected;
    };
    // Offsets are added to the area's own left edge. The 200-wide picture starts at 55 + (690 -
    // 200) / 2 = 300, and 480x960 shrinks to 240x480 and starts at 55 + (690 - 240) / 2 = 280.
    const Case cases[] = {
        {"small picture centred", 200, 100, area, kAreaAspect, {300, 190, 500, 290}},
        {"wide picture fitted by width", 1380, 480, area, kAreaAspect, {55, 120, 745, 360}},
        {"tall picture fitted by height", 480, 960, area, kAreaAspect, {280, 0, 520, 480}},
        {"prepared slide 800x266 in the show",
         800,
         266,
         full,
         kFullScreenAspect,
         {0, 107, 800, 373}},
        {"exact 5:3 fitted by height", 1000, 600, full, kFullScreenAspect, {0, 0, 800, 480}},
    };
    for (const Case& c : cases) {
        RECT got = PlainDestination(c.w, c.h, c.area, c.aspect);
        EXPECT_EQ(got.left, c.expected.left) << c.name;
        EXPECT_EQ(got.top, c.expected.top) << c.name;
        EXPECT_EQ(got.right, c.expected.right) << c.name;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.name;
    }
    // The two axes are treated separately: 2000 is wider than the area and fills it from 55 to
    // 745, while 300 is lower and is centred, (480 - 300) / 2 = 90.
    RECT zoomed = ZoomedDestination(2000, 300, area);
    EXPECT_EQ(zoomed.left, 55);
    EXPECT_EQ(zoomed.right, 745);
    EXPECT_EQ(zoomed.top, 90);
    EXPECT_EQ(zoomed.bottom, 390);
}

}  // namespace
}  // namespace pictora
