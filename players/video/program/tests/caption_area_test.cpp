/*
 * Checks the caption rectangle, caption font and overlay flag that CaptionPlacementOf returns for
 * a page and its video rectangle, one table row for each page.
 */
#include "caption_area.h"

#include <gtest/gtest.h>

namespace {

using cinora::CaptionPlacementOf;

TEST(CaptionArea, EachPageHasItsBandFontAndLayer) {
    struct Case {
        int page;
        RECT video;
        RECT expected;
        int captionFont;
        bool overlay;
    };
    // Apart from page 7, the full-screen rows fit s as an eighteenth of the height, rounded down:
    // 480 gives 26, so the band runs from 40 + 26 = 66 to 480 - 26 = 454. Overlay rows start at 40
    // + s / 2 instead.
    const Case kCases[] = {
        {1, {56, 28, 444, 284}, {56, 68, 444, 276}, 0, false},      // small picture
        {6, {56, 28, 444, 284}, {56, 68, 444, 276}, 0, false},      // settings page
        {2, {0, 0, 800, 480}, {0, 66, 800, 454}, 1, false},         // s = 26
        {7, {0, 0, 800, 480}, {55, 64, 745, 368}, 1, false},        // above the overlay bar
        {20, {0, 0, 720, 480}, {0, 66, 720, 454}, 1, false},        // NTSC
        {21, {0, 0, 720, 576}, {0, 72, 720, 544}, 1, false},        // PAL: s = 32
        {22, {0, 0, 720, 480}, {0, 53, 720, 454}, 1, true},         // HDMI 480: s / 2 = 13
        {24, {0, 0, 1920, 1080}, {0, 70, 1920, 1020}, 1, true},     // HDMI 1080: s = 60
    };
    for (const Case& c : kCases) {
        // Names the page in a failure, since the rows share the same checks.
        SCOPED_TRACE(c.page);
        const cinora::CaptionPlacement place = CaptionPlacementOf(c.page, c.video);
        EXPECT_EQ(place.rect.left, c.expected.left);
        EXPECT_EQ(place.rect.top, c.expected.top);
        EXPECT_EQ(place.rect.right, c.expected.right);
        EXPECT_EQ(place.rect.bottom, c.expected.bottom);
        EXPECT_EQ(place.captionFont, c.captionFont);
        EXPECT_EQ(place.overlay, c.overlay);
    }
}

}  // namespace
