// The demonstration screen painted into a memory DC, and its command handling.
#include "demo_screen.h"

#include <nemar/testing/dib_dc.h>

#include <gtest/gtest.h>

namespace {

using nemar::testing::DibDc;

// Create comes first because the probes on the button faces and the diamond need real pictures.
// Each probe sits away from text and edges, so it sees one flat colour: the swatch's first,
// RGB(230, 80, 80), reads as 0xE65050.
TEST(DemoScreenTest, PaintsEveryKindOfControl) {
    uikitdemo::DemoScreen screen;
    ASSERT_TRUE(screen.Create());
    CUIToolkit toolkit;
    DibDc dc(800, 480);
    RECT all{0, 0, 800, 480};
    ASSERT_TRUE(toolkit.Paint(dc.Dc(), dc.Dc(), &all, screen.Table()));
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t pixel;  // 0xRRGGBB
    };
    const Probe kProbes[] = {
        {"background", 4, 470, 0x181C24},
        {"Play button face", 60, 120, 0x3C5A82},
        {"Play button corner, keyed out", 40, 76, 0x181C24},
        {"disabled button", 240, 120, 0x3C3C3C},
        {"face button's normal face", 410, 125, 0x4646A0},
        {"diamond", 292, 268, 0xFFD232},
        {"diamond corner, keyed out", 262, 238, 0x181C24},
        {"swatch object", 700, 290, 0xE65050},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong control by name.
    for (const Probe& p : kProbes)
        EXPECT_EQ(dc.At(p.x, p.y), p.pixel) << p.what;
}

// Skips Create, as the table built by the constructor is enough for commands, and passes a null
// window because only the screen's own state is checked.
TEST(DemoScreenTest, CommandsChangeWhatTheScreenShows) {
    uikitdemo::DemoScreen screen;
    CUIToolkit toolkit;
    EXPECT_EQ(screen.SelectedRadio(), 0);
    EXPECT_TRUE(screen.OnCommand(nullptr, toolkit, uikitdemo::kRadioC));
    EXPECT_EQ(screen.SelectedRadio(), 2);
    EXPECT_EQ(screen.Status(), u"#1 Radio C");
    EXPECT_TRUE(screen.OnCommand(nullptr, toolkit, uikitdemo::kHotspotUp));
    EXPECT_EQ(screen.HotspotTaps(), 1);
    // An unknown id must not use up a number: the status is still #2 afterwards.
    EXPECT_FALSE(screen.OnCommand(nullptr, toolkit, 999));
    EXPECT_EQ(screen.Status(), u"#2 Hotspot released");
    EXPECT_FALSE(screen.ExitRequested());
    EXPECT_TRUE(screen.OnCommand(nullptr, toolkit, uikitdemo::kExitUp));
    EXPECT_TRUE(screen.ExitRequested());
}

}  // namespace
