// Frames of the menu in a memory DC: the theme's colours where the background, a tile, a held
// tile and a tapped tile lie, a stage without a movie, a page sliding in, and the fonts kept
// from frame to frame.
#include "menu_painter.h"

#include <nemar/utf.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

using namespace menu_movie;

constexpr char kTheme[] =
    "nemar-menu 1\n"
    "colours background=#102030 tile=#405060 pressed=#A0B0C0 accent=#FF0000\n"
    "grid 4x2\npage A\nitem A a icon=\" \"\nitem B b icon=\" \"\npage B\nitem C c icon=\" \"\n";

class MenuPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kStageWidth;
        info.bmiHeader.biHeight = -kStageHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(m_bitmap, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        m_model.Load(ParseMenuDescription(nemar::Utf8ToUtf16(kTheme)));
    }
    void TearDown() override {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A point inside slot's tile, clear of its outline, icon and label.
    POINT InTile(int slot) const {
        RECT tile = m_model.TileRect(slot);
        return {tile.left + 20, tile.top + 20};
    }
    COLORREF At(POINT point) const { return GetPixel(m_dc, point.x, point.y); }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    MenuModel m_model;
    MenuMotion m_motion;
    MenuFonts m_fonts;
};

TEST_F(MenuPainterTest, TheThemesColoursFillTheStage) {
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    EXPECT_EQ(At({2, 2}), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(At({2, kStageHeight - 1}), RGB(0x10, 0x20, 0x30));  // one colour: no gradient
    EXPECT_EQ(At(InTile(0)), RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(At(InTile(2)), RGB(0x10, 0x20, 0x30));  // no third entry on this page
    // The next-page arrow shows; there is no previous page.
    EXPECT_EQ(At({(kNextArrow.left + kNextArrow.right) / 2, (kNextArrow.top + kNextArrow.bottom) / 2}),
              RGB(0xFF, 0, 0));
    EXPECT_EQ(At({(kPreviousArrow.left + kPreviousArrow.right) / 2,
                  (kPreviousArrow.top + kPreviousArrow.bottom) / 2}),
              RGB(0x10, 0x20, 0x30));
}

TEST_F(MenuPainterTest, HeldAndTappedTilesLightUp) {
    PaintMenu(m_dc, m_model, m_motion, 1, m_fonts);
    EXPECT_EQ(At(InTile(0)), RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(At(InTile(1)), RGB(0xA0, 0xB0, 0xC0));

    m_motion.Flash(0);
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    EXPECT_EQ(At(InTile(0)), RGB(0xA0, 0xB0, 0xC0));
    for (int frame = 0; frame < MenuMotion::kFlashFrames; ++frame) m_motion.Tick();
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    EXPECT_EQ(At(InTile(0)), RGB(0x40, 0x50, 0x60));
}

TEST_F(MenuPainterTest, ANewPageSlidesInAndSettles) {
    ASSERT_TRUE(m_model.GoTo(1));
    m_motion.StartSlide(+1, kStageWidth);
    m_motion.Tick();
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    EXPECT_EQ(At(InTile(0)), RGB(0x10, 0x20, 0x30));  // still on its way in from the right
    for (int frame = 1; frame < MenuMotion::kSlideFrames; ++frame) m_motion.Tick();
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    EXPECT_EQ(m_motion.SlideOffset(), 0);
    EXPECT_EQ(At(InTile(0)), RGB(0x40, 0x50, 0x60));
}

TEST_F(MenuPainterTest, NoMovieIsABlackStage) {
    MenuModel empty;
    empty.Load(std::nullopt);
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    PaintMenu(m_dc, empty, m_motion, -1, m_fonts);
    EXPECT_EQ(At({400, 224}), RGB(0, 0, 0));
    EXPECT_EQ(At(InTile(0)), RGB(0, 0, 0));
}

// The label colour somewhere in the label band of a tile: its text was drawn.
bool LabelDrawn(HDC dc, const RECT& tile, COLORREF label) {
    for (int y = tile.bottom - 34; y < tile.bottom - 8; ++y) {
        for (int x = tile.left + 4; x < tile.right - 4; ++x) {
            if (GetPixel(dc, x, y) == label)
                return true;
        }
    }
    return false;
}

TEST_F(MenuPainterTest, FontsAreMadeForTheFirstFrameAndKeptForTheNext) {
    // The title, the icons and the labels: three sizes.
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    EXPECT_EQ(m_fonts.Count(), 3);
    HFONT label = m_fonts.Get(20, true);
    EXPECT_EQ(m_fonts.Count(), 3);
    m_motion.Tick();
    PaintMenu(m_dc, m_model, m_motion, 1, m_fonts);
    EXPECT_EQ(m_fonts.Count(), 3);
    EXPECT_EQ(m_fonts.Get(20, true), label);

    // After a theme change the fonts are made again, and the text still shows.
    m_fonts.Clear();
    EXPECT_EQ(m_fonts.Count(), 0);
    const RECT stage{0, 0, kStageWidth, kStageHeight};
    FillRect(m_dc, &stage, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PaintMenu(m_dc, m_model, m_motion, -1, m_fonts);
    EXPECT_EQ(m_fonts.Count(), 3);
    EXPECT_TRUE(LabelDrawn(m_dc, m_model.TileRect(0), m_model.Colours().label));
}

TEST(MenuMotion, IconsBobWithinTheirBoundsAndOutOfStep) {
    MenuMotion motion;
    int lowest = 0, highest = 0;
    bool apart = false;
    for (int frame = 0; frame < MenuMotion::kBobFrames; ++frame, motion.Tick()) {
        lowest = std::min(lowest, motion.Bob(0));
        highest = std::max(highest, motion.Bob(0));
        apart = apart || motion.Bob(0) != motion.Bob(1);
    }
    EXPECT_EQ(highest, MenuMotion::kBobPixels);
    EXPECT_EQ(lowest, -MenuMotion::kBobPixels);
    EXPECT_TRUE(apart);
    motion.Rewind();
    EXPECT_EQ(motion.Frame(), 0u);
}

}  // namespace
