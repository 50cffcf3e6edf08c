// Where up and down take the focus on each model: pages in the left menu, rows on a page, and
// the rows and pages a model lacks skipped in the direction of the move.
#include "focus_moves.h"
#include "settings_ids.h"
#include "settings_record.h"

#include <gtest/gtest.h>

namespace {

using namespace setdesk;

// Models by their capability bits: the K1 (HDMI row, analog TV, hold, alarm function), the K4
// (HDMI only), the K5 (3D, WiFi, analog TV), the K6 (no TV page) and a capacitive panel.
constexpr DWORD kK1 = 4119, kK4 = 5929, kK5 = 4327, kK6 = kModelK6, kTouch = 4119 | 0x800;

TEST(FocusMovesTest, UpAndDownSkipWhatTheModelLacks) {
    struct Case {
        const char* what;
        DWORD model;
        Focus from;
        int key;
        Focus to;
    };
    const Case cases[] = {
        {"menu down", kK1, {1, 0}, kDownKey, {2, 0}},
        {"menu wraps down", kK1, {8, 0}, kDownKey, {1, 0}},
        {"menu wraps up", kK1, {1, 0}, kUpKey, {8, 0}},
        {"K6 skips the TV page down", kK6, {1, 0}, kDownKey, {3, 0}},
        {"K6 skips the TV page up", kK6, {3, 0}, kUpKey, {1, 0}},
        {"display row 1 down without 3D", kK1, {1, 1}, kDownKey, {1, 3}},
        {"display row 1 down with 3D", kK5, {1, 1}, kDownKey, {1, 2}},
        {"display row 3 up without 3D", kK1, {1, 3}, kUpKey, {1, 1}},
        {"capacitive panel skips calibration", kTouch, {1, 6}, kDownKey, {1, 8}},
        {"display last row wraps", kK1, {1, 9}, kDownKey, {1, 1}},
        {"display first row wraps up", kK1, {1, 1}, kUpKey, {1, 9}},
        {"HDMI-only TV page down stays on 5", kK4, {2, 5}, kDownKey, {2, 5}},
        {"HDMI-only TV page up stays on 5", kK4, {2, 5}, kUpKey, {2, 5}},
        {"TV page with both", kK1, {2, 4}, kDownKey, {2, 5}},
        {"sound without S/PDIF", kK4, {3, 1}, kDownKey, {3, 1}},
        {"sound with S/PDIF", kK1, {3, 1}, kDownKey, {3, 2}},
        {"system without hold and WiFi down", kK4, {6, 1}, kDownKey, {6, 1}},
        {"system without hold and WiFi up", kK4, {6, 1}, kUpKey, {6, 1}},
        {"system with WiFi, no hold", kK5, {6, 1}, kDownKey, {6, 2}},
        {"system with hold, no WiFi, up from 1", kK1, {6, 1}, kUpKey, {6, 2}},
        {"power wraps", kK1, {7, 6}, kDownKey, {7, 1}},
        {"other keys change nothing", kK1, {7, 3}, kLeftKey, {7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Focus to = MoveFocus(c.model, c.from, c.key);
        EXPECT_EQ(to.page, c.to.page);
        EXPECT_EQ(to.row, c.to.row);
    }
}

TEST(FocusMovesTest, MoveRightLandsOnTheFirstRowThePageHas) {
    EXPECT_EQ(FirstRowOf(kK1, kPageDisplay), 1);
    EXPECT_EQ(FirstRowOf(kK1, kPageTvOut), 1);
    EXPECT_EQ(FirstRowOf(kK4, kPageTvOut), 5);
    EXPECT_EQ(FirstRowOf(kK1, kPageInfo), 0);
}

}  // namespace
