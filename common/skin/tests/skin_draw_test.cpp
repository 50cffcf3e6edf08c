// Composition of single controls into a memory DC, with the test program's bitmaps of known
// pixels (tests/art): cells (red 10x10 cell, blue cell beside it), keyed (red and blue squares
// on the green key, a magenta column at x 10), glass (white at half alpha).
#include "skin/skin_draw.h"

#include "skin/skin_parser.h"
#include "skin/skin_view.h"
#include "skin_test_support.h"

#include <nemar/testing.h>
#include <nemar/trace.h>

#include <gtest/gtest.h>

namespace {

using namespace skin;
using namespace skin::testing;

class SkinDrawTest : public nemar::testing::DeviceTest {
protected:
    // Files the line and draws its control onto a 40x20 backdrop; the DC's pixels.
    void Draw(std::u16string_view line, PixelDc& dc) {
        m_store = std::make_unique<CSkinStore>();
        SkinControlInfo control;
        std::u16string source;
        ASSERT_TRUE(ParseSkinLine(control, line, source));
        ASSERT_TRUE(m_store->AddControl(control, source, nullptr));
        const SkinControlInfo& c = m_store->All().back();
        DrawSkinControl(dc.Dc(), dc.Dc(), c, m_store->GetBitmap(c.bitmap[0]),
                        m_store->GetFont(c.text.fontIndex));
    }
    std::unique_ptr<CSkinStore> m_store;
};

TEST_F(SkinDrawTest, CompositionRules) {
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    struct Case {
        const char16_t* line;
        Probe probes[3];
    };
    const Case cases[] = {
        // A plain image from its source point.
        {u"1:1|2:0 N|3:0 0 10 10|4:10 0|5:-1|6:-1|7:-1|8:R 100|9:1|10:U|",
         {{0, 0, kBlue}, {9, 9, kBlue}, {10, 0, kBackdrop}}},
        // Colour key: the key's pixels leave the backdrop.
        {u"1:1|2:0 T|3:0 0 10 10|4:0 0|5:-1|6:0 255 0|7:-1|8:R 101|9:1|10:U|",
         {{0, 0, kBackdrop}, {4, 4, kRed}, {9, 9, kBackdrop}}},
        // Stretched: a 1x10 slice drawn 30 wide.
        {u"1:1|2:0 S|3:5 0 1 10 30 10|4:10 0|5:-1|6:-1|7:-1|8:R 101|9:1|10:U|",
         {{5, 5, kMagenta}, {34, 5, kMagenta}, {35, 5, kBackdrop}}},
        // Stretched and keyed together.
        {u"1:1|2:0 S T|3:0 0 10 10 20 20|4:0 0|5:-1|6:0 255 0|7:-1|8:R 101|9:1|10:U|",
         {{0, 0, kBackdrop}, {9, 9, kRed}, {19, 19, kBackdrop}}},
        // Fills: right and bottom are coordinates; a stock brush wins over the colour.
        {u"1:1|2:0 F|3:2 2 12 6|4:0 0|5:255 0 0|6:-1|7:-1|8:-1|9:-1|10:B|",
         {{2, 2, kRed}, {11, 5, kRed}, {12, 5, kBackdrop}}},
        {u"1:1|2:0 F|3:0 0 5 5|4:0 0|5:4|6:-1|7:-1|8:-1|9:-1|10:B|",
         {{0, 0, 0x000000}, {4, 4, 0x000000}, {5, 5, kBackdrop}}},
        // A button shows its normal image whatever its state; an overlay its pressed one.
        {u"1:1|2:1 N|3:0 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:1|10:U|",
         {{0, 0, kRed}, {9, 9, kRed}, {10, 10, kBackdrop}}},
        // Two images in two rectangles, the second from bitmap[2].
        {u"1:1|2:B1 N|3:0 0 5 5 20 0 5 5|4:0 0 0 0 10 0 10 0|5:0 0 0|6:-1|7:-1|8:R 100 100 "
         u"100|9:1|10:U|",
         {{0, 0, kRed}, {20, 0, kBlue}, {10, 0, kBackdrop}}},
        // Hidden: nothing.
        {u"1:1|2:0 N|3:0 0 10 10|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:1|10:D|",
         {{0, 0, kBackdrop}, {5, 5, kBackdrop}, {9, 9, kBackdrop}}},
        // A missing bitmap draws nothing, alpha blend included.
        {u"1:1|2:0 A|3:0 0 10 10|4:0 0|5:-1|6:-1|7:255|8:R 999|9:1|10:U|",
         {{0, 0, kBackdrop}, {5, 5, kBackdrop}, {9, 9, kBackdrop}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nemar::trace::DebugStr(c.line));
        PixelDc dc(40, 20, kBackdrop);
        Draw(c.line, dc);
        for (const Probe& p : c.probes)
            EXPECT_EQ(dc.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST_F(SkinDrawTest, OverlayButtonShowsItsState) {
    PixelDc dc(40, 20, kBackdrop);
    Draw(u"1:1|2:1 N|3:0 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:1|10:O|", dc);
    EXPECT_EQ(dc.At(5, 5), kRed);
    SkinControlInfo pressed = m_store->All().back();
    pressed.state = kStatePressed;
    DrawSkinControl(dc.Dc(), dc.Dc(), pressed, m_store->GetBitmap(pressed.bitmap[0]), nullptr);
    EXPECT_EQ(dc.At(5, 5), kBlue);
}

TEST_F(SkinDrawTest, AlphaUsesThePicturesOwnAlphaAndTheConstant) {
    struct Case {
        int alpha;
        std::uint32_t expected;  // white at half alpha over black, times the constant
    };
    const Case cases[] = {{255, 0x808080}, {0, 0x000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        PixelDc dc(20, 20, 0);
        Draw(u"1:1|2:0 A|3:0 0 10 10|4:0 0|5:-1|6:-1|7:" + std::u16string(c.alpha ? u"255" : u"0") +
                 u"|8:R 102|9:1|10:U|",
             dc);
        const std::uint32_t got = dc.At(5, 5);
        EXPECT_NEAR(static_cast<int>(got & 0xFF), static_cast<int>(c.expected & 0xFF), 1);
        EXPECT_EQ(dc.At(15, 15), 0u);
    }
}

TEST_F(SkinDrawTest, TextInItsColour) {
    PixelDc dc(60, 20, 0);
    Draw(u"1:1|2:4 N|3:0 0 60 20|4:Arial 18 1 1:4:32 ###|5:255 0 0|6:-1|7:-1|8:-1|9:1|10:B|", dc);
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            red += dc.At(x, y) == kRed;
    EXPECT_GT(red, 20);
    // A kind-5 button without "T" shows no text in the repaint.
    PixelDc plain(60, 20, 0);
    Draw(u"1:1|2:S1 N|3:0 0 10 10|4:0 0 10 0 Arial 18 1 1:4:32 ###|5:255 255 255|6:-1|7:-1|8:-1 R "
         u"100 100|9:1|10:U|",
         plain);
    EXPECT_EQ(plain.At(40, 10), 0u);
}

}  // namespace

namespace {

class SkinOverlayTest : public nemar::testing::DeviceTest {};

TEST_F(SkinOverlayTest, OverlayDrawsOnlyExactOverlaysOfAPage) {
    CSkinView view;
    view.SetCurrentPage(1);
    CSkinStore store;
    const char16_t* const lines[] = {
        u"1:1|2:1 N|3:0 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:1|10:O|",
        u"1:-1|2:1 N|3:10 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:2|10:O|",
        u"1:1|2:1 N|3:20 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:3|10:U|",
        u"1:1|2:1 N|3:30 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:4|10:D|",
    };
    for (const char16_t* line : lines)
        AddLine(store, line, true);
    ASSERT_EQ(store.Visible().size(), 4u);
    store.Visible()[0].state = kStatePressed;
    PixelDc dc(40, 10, kBackdrop);
    view.DrawOverlayControls(dc.Dc(), dc.Dc());
    EXPECT_EQ(dc.At(5, 5), kBlue);        // a pressed overlay shows its pressed image
    EXPECT_EQ(dc.At(15, 5), kBackdrop);   // page -1 overlays are the program's to draw
    EXPECT_EQ(dc.At(25, 5), kBackdrop);   // not an overlay
    EXPECT_EQ(dc.At(35, 5), kBackdrop);
}

}  // namespace
