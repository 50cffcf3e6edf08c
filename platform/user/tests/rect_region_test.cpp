// RectRegion as an update region: a window that invalidates everything but a few holes after
// many small repaints keeps the holes out of the region when the list grows long.
#include "rect_region.h"

#include <gtest/gtest.h>

namespace {

using nemar::user::RectRegion;

constexpr RECT kHoles[] = {{56, 28, 444, 284}, {66, 298, 171, 322}, {329, 298, 434, 322}};

RectRegion WindowLessHoles() {
    RectRegion region(RECT{0, 0, 800, 480});
    for (const RECT& hole : kHoles)
        region.Subtract(hole);
    return region;
}

int Area(const RectRegion& region) {
    int area = 0;
    for (const RECT& r : region.Rects())
        area += (r.right - r.left) * (r.bottom - r.top);
    return area;
}

TEST(RectRegionSimplify, BandsALongListBeforeFallingBackToItsBounds) {
    RectRegion update;
    // The rows and buttons a page change repaints first, then the whole window but the holes.
    for (int row = 0; row < 10; ++row)
        update.Add(RECT{445, 28 + 42 * row, 745, 70 + 42 * row});
    for (int button = 0; button < 7; ++button)
        update.Add(RECT{745, 65 * button, 800, 65 * button + 58});
    update.Add(WindowLessHoles());
    ASSERT_GT(update.Rects().size(), 32u) << "the case needs a long list";
    update.Simplify(32);

    EXPECT_LE(update.Rects().size(), 32u);
    EXPECT_EQ(Area(update), Area(WindowLessHoles())) << "the same area, without overlaps";
    for (const RECT& hole : kHoles) {
        const POINT inside{(hole.left + hole.right) / 2, (hole.top + hole.bottom) / 2};
        EXPECT_FALSE(update.Contains(inside)) << "hole at " << hole.left << "," << hole.top;
    }
    EXPECT_TRUE(update.Contains(POINT{10, 470}));
}

TEST(RectRegionSimplify, FallsBackToTheBoundsWhenBandsStayTooMany) {
    RectRegion update;
    for (int i = 0; i < 40; ++i)  // a diagonal of squares: no two share a band
        update.Add(RECT{10 * i, 10 * i, 10 * i + 5, 10 * i + 5});
    update.Simplify(32);
    ASSERT_EQ(update.Rects().size(), 1u);
    EXPECT_EQ(update.Rects()[0].right, 395);
    EXPECT_EQ(update.Rects()[0].bottom, 395);
}

}  // namespace
