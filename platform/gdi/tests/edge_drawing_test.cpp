// System colours and the frames drawn in them: GetSysColor and its brushes, DrawEdge's rings,
// sides, flat and adjust forms, DrawFocusRect's inverted dots.
#include <nemar/testing/dib_dc.h>

using nemar::testing::DibDc;

namespace {

// The keys are 0xRRGGBB, with red in the high byte, while RGB() builds a COLORREF with red in the
// low byte. Pure red is therefore 0xFF0000 here, but RGB(255, 0, 0) has the value 0x0000FF.
const std::vector<std::pair<std::uint32_t, char>> kLegend = {
    {0x000000, '.'}, {0xFFFFFF, 'W'}, {0xFF0000, 'R'}, {0x808080, 'S'}, {0xC0C0C0, 'L'}};

// Red is not one of the edge colours, so an R left in a picture marks a pixel that DrawEdge did
// not touch.
void FillRed(DibDc& dc, const RECT& rect) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc.Dc(), &rect, red);
    DeleteObject(red);
}

TEST(SystemColorTest, SchemeColoursAndTheirBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_STATICTEXT), RGB(0, 0, 0));
    // An index out of range gives 0, which is also the value of black, so the colour alone cannot
    // tell a bad index from COLOR_STATICTEXT. The brush lookup can, as it gives null.
    EXPECT_EQ(GetSysColor(COLOR_STATICTEXT + 1), 0u);
    EXPECT_EQ(GetSysColor(-1), 0u);

    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNSHADOW), shadow);
    EXPECT_EQ(GetSysColorBrush(COLOR_STATICTEXT + 1), nullptr);
    // The brush belongs to the system: deleting it, as with a stock object, leaves it painting.
    DeleteObject(shadow);
    DibDc dc(2, 1);
    RECT rect{0, 0, 2, 1};
    EXPECT_EQ(FillRect(dc.Dc(), &rect, shadow), 1);
    EXPECT_EQ(dc.Picture(kLegend), "SS\n");
}

TEST(DrawEdgeTest, RingsSidesAndForms) {
    struct Case {
        const char* name;
        int width, height;
        UINT edge, flags;
        const char* picture;
    };
    // A sunken edge on 4x4 has two rings: shadow and white outside, black and light grey inside.
    // Right and bottom win the shared corners, so the inner 2x2 ring keeps one black pixel, at (1,
    // 1). The flat forms use shadow for a single ring, and shadow then light grey for two.
    const Case kCases[] = {
        {"sunken, all sides", 4, 4, EDGE_SUNKEN, BF_RECT,
         "SSSW\n"
         "S.LW\n"
         "SLLW\n"
         "WWWW\n"},
        {"raised with the middle", 5, 5, EDGE_RAISED, BF_RECT | BF_MIDDLE,
         "LLLL.\n"
         "LWWS.\n"
         "LWLS.\n"
         "LSSS.\n"
         ".....\n"},
        {"flat inner ring, left and bottom", 3, 3, BDR_SUNKENINNER, BF_LEFT | BF_BOTTOM | BF_FLAT,
         "SRR\n"
         "SRR\n"
         "SSS\n"},
        {"flat outer and inner", 4, 3, EDGE_SUNKEN, BF_TOP | BF_FLAT,
         "SSSS\n"
         "LLLL\n"
         "RRRR\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc dc(c.width, c.height);
        RECT rect{0, 0, c.width, c.height};
        FillRed(dc, rect);
        EXPECT_TRUE(DrawEdge(dc.Dc(), &rect, c.edge, c.flags));
        EXPECT_EQ(dc.Picture(kLegend), c.picture);
    }
}

TEST(DrawEdgeTest, AdjustShrinksByTheRingsDrawn) {
    DibDc dc(10, 10);
    RECT rect{0, 0, 10, 10};
    // EDGE_RAISED has two rings of one pixel, so all four sides move in by 2: 0 becomes 2 and 10
    // becomes 8.
    DrawEdge(dc.Dc(), &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 8);
    EXPECT_EQ(rect.bottom, 8);
    RECT oneRing{0, 0, 10, 10};
    // One ring on two sides moves just those sides: left goes from 0 to 1 and bottom from 10 to 9,
    // while top stays 0.
    DrawEdge(dc.Dc(), &oneRing, BDR_SUNKENINNER, BF_LEFT | BF_BOTTOM | BF_ADJUST);
    EXPECT_EQ(oneRing.left, 1);
    EXPECT_EQ(oneRing.top, 0);
    EXPECT_EQ(oneRing.bottom, 9);
    RECT unchanged{0, 0, 10, 10};
    // Without BF_ADJUST the rectangle is left as it was passed.
    DrawEdge(dc.Dc(), &unchanged, EDGE_RAISED, BF_RECT);
    EXPECT_EQ(unchanged.right, 10);
    EXPECT_FALSE(DrawEdge(nullptr, &unchanged, EDGE_RAISED, BF_RECT));
}

TEST(DrawFocusRectTest, DotsInvertAndASecondCallRestores) {
    DibDc dc(4, 3);
    RECT rect{0, 0, 4, 3};
    // On a black bitmap the inverted dots turn white where x + y is even, but just on the border:
    // (1, 1) has an even sum and stays black because it lies inside.
    EXPECT_TRUE(DrawFocusRect(dc.Dc(), &rect));
    EXPECT_EQ(dc.Picture(kLegend),
              "W.W.\n"
              "...W\n"
              "W.W.\n");
    // Inverting the same dots again brings the black picture back, which is how a focus rectangle
    // is removed.
    EXPECT_TRUE(DrawFocusRect(dc.Dc(), &rect));
    EXPECT_EQ(dc.Picture(kLegend),
              "....\n"
              "....\n"
              "....\n");
}

}  // namespace
