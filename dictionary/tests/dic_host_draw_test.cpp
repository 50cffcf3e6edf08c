// The study player's drawing callbacks over GDI: measuring code page 949 and UTF-16 text alike,
// fitting whole double-byte characters, the glyph table and its substitutes, the raster
// operation of the inverted rectangle, and entries drawn through the engine into a bitmap (a
// marked keyword on its own background).
#include "engine/dic_display_setup.h"
#include "engine/dic_draw_entry.h"
#include "engine/dic_display_scroll.h"
#include "study_host/dic_glyph_table.h"
#include "study_host/dic_host_draw.h"
#include "tests/engine_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace dictest {
namespace {

// Draws with the host's GDI callbacks into an in-memory bitmap and judges the result by reading
// its pixels. The fixture makes the DC, bitmap and fonts and publishes them as the draw target,
// which has to be in place before a test measures or draws. Some tests call the dichost functions
// directly; the last two register them with the engine, set up view, colours, fonts and flags,
// show a text, and then reset the view and draw. White is the cleared state, so a pixel of another
// colour counts as ink.
constexpr COLORREF kWhite = 0xFFFFFF;

// A white 32-bit bitmap in a memory DC with the dictionary's eight style fonts.
class HostDrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the bitmap top-down: row 0 is the top row, so y * kWidth + x
        // finds a pixel without flipping y.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        // With 32 bits per pixel the rows need no padding, so one row is exactly kWidth elements
        // of m_pixels.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The pixel memory belongs to the bitmap: m_pixels is valid only until the bitmap is
        // deleted.
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_pixels = static_cast<std::uint32_t*>(bits);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        Clear();
        // The index is a set of bits, one per font property. Style 5 (binary 101) gives FW_BOLD,
        // then 0, then 1 for the last three arguments.
        for (int style = 0; style < 8; ++style)
            m_target.styleFonts[style] = CreateDictionaryFont(
                16, (style & 1) ? FW_BOLD : FW_NORMAL, (style & 2) ? 1 : 0, (style & 4) ? 1 : 0);
        m_target.drawingDc = m_dc;
        DicSetDrawTarget(&m_target);
    }

    void TearDown() override {
        // The target is withdrawn first, so that the drawing code is not left pointing at deleted
        // fonts and a deleted DC.
        DicSetDrawTarget(nullptr);
        for (HFONT font : m_target.styleFonts)
            DeleteObject(font);
        // A bitmap must not be deleted while it is selected into a DC, so the original one goes
        // back in first.
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        EngineTest::TearDown();
    }

    void Clear() {
        for (int i = 0; i < kWidth * kHeight; ++i)
            m_pixels[i] = kWhite;
    }
    // Counts over the full height in columns x0 up to but not including x1. The mask drops the
    // unused top byte, which GDI may leave at any value.
    int Inked(int x0 = 0, int x1 = kWidth) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x)
                count += (m_pixels[y * kWidth + x] & 0xFFFFFF) != kWhite;
        return count;
    }
    // A pixel reads as 0xRRGGBB while a COLORREF is 0xBBGGRR, so the two compare directly only
    // when red and blue are equal.
    std::uint32_t At(int x, int y) const { return m_pixels[y * kWidth + x] & 0xFFFFFF; }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 60;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    std::uint32_t* m_pixels = nullptr;
    DicDrawTarget m_target{};
};

TEST_F(HostDrawTest, CodePageTextMeasuresAsItsUtf16Form) {
    const char hangul949[] = "\xC7\xD1\xB1\xDB";  // two Hangul syllables in code page 949
    const char16_t hangul16[] = u"\uD55C\uAE00";
    // The length is in bytes here and in UTF-16 units in the call below: 4 and 2 for the same two
    // syllables.
    const std::uint32_t w8 = dichost::TextWidth8(0, hangul949, 4, 0, 0);
    EXPECT_GT(w8, 0u);
    EXPECT_EQ(w8, dichost::TextWidth16(0, hangul16, 2, 0, 0));
    EXPECT_EQ(dichost::TextWidth16(0, u"ab\n", 3, 0, 0), dichost::TextWidth16(0, u"ab", 2, 0, 0));
    EXPECT_EQ(dichost::TextWidth16(0, u"ab", 0, 0, 0), 0u);
    EXPECT_GT(dichost::LineHeight(0, 0), 10u);
}

TEST_F(HostDrawTest, FittingCodePageTextKeepsWholeCharacters) {
    const char text[] = "\xC7\xD1\xB1\xDB\xC7\xD1\xB1\xDB";
    const std::uint32_t one = dichost::TextWidth8(0, text, 2, 0, 0);
    for (std::uint32_t max : {one - 1, one, one + 1, 3 * one, 10 * one}) {
        // Starts odd, so a call that leaves the count unwritten fails the check for an even
        // number.
        std::uint32_t count = 99;
        std::uint32_t width = 0;
        dichost::FitText8(0, text, 8, max, 0, &count, &width, 0);
        // Every character of the text takes two bytes, so an odd count would mean a lead byte cut
        // from its trail byte.
        EXPECT_EQ(count % 2, 0u) << max;
        EXPECT_LE(width, max);
    }
}

TEST_F(HostDrawTest, GlyphTableAndItsSubstitutes) {
    std::u16string text;
    EXPECT_EQ(DicGlyphText(11, &text), DicGlyphShown::Character);
    EXPECT_EQ(text, u"\u0101");
    EXPECT_EQ(DicGlyphText(7, &text), DicGlyphShown::Character);
    EXPECT_EQ(text, u"\u00C6");
    EXPECT_EQ(DicGlyphText(176, &text), DicGlyphShown::Substitute);  // a label
    EXPECT_EQ(text, u"[\uAC10]");
    EXPECT_EQ(DicGlyphText(15, &text), DicGlyphShown::Nothing);
    EXPECT_EQ(DicGlyphText(287, &text), DicGlyphShown::Nothing);
    EXPECT_EQ(dichost::GlyphWidth(0, 287, 0, 0), 0u);
    EXPECT_EQ(dichost::GlyphWidth(0, 15, 0, 0), 0u);
    EXPECT_GT(dichost::GlyphWidth(0, 11, 0, 0), 0u);
    dichost::DrawGlyph(0, 0, 287, 0, 0, kWhite, 0, 0);
    dichost::DrawGlyph(0, 0, 15, 0, 0, kWhite, 0, 0);
    EXPECT_EQ(Inked(), 0);
}

TEST_F(HostDrawTest, FillAfterInvertPaintsItsColour) {
    // Inverting white gives black. Were the inverting raster operation to stay set in the DC, the
    // fill below could combine with the white under it instead of covering it.
    dichost::InvertRect(10, 10, 20, 20, 0, 0);
    EXPECT_EQ(At(15, 15), 0x000000u);
    dichost::FillRect(30, 10, 40, 20, 0x00FF00, 0);  // green reads alike in both orders
    EXPECT_EQ(At(35, 15), 0x00FF00u);
}

TEST_F(HostDrawTest, StrikeStyleDrawsALineThroughTheText) {
    dichost::DrawText16(10, 10, u"ab", 2, 0, 0x000000, kWhite, 0, 0);
    const int plain = Inked();
    // Without this the first text's ink would still be there, and the second count would not stand
    // for the struck text alone.
    Clear();
    dichost::DrawText16(10, 10, u"ab", 2, 0, 0x000000, kWhite, 8, 0);
    EXPECT_GT(Inked(), plain);
}

TEST_F(HostDrawTest, EngineDrawsAnEntryIntoTheBitmap) {
    DicRegisterHostDrawing(m_engine);
    DicSetViewRect(m_engine, 0, 0, kWidth, kHeight, 1, 0, 0);
    const std::uint32_t colors[9] = {0, kWhite, kWhite, 0, 0, kWhite, 0, 0, 0};
    DicSetTextColors(m_engine, colors);
    const std::int16_t fonts[8] = {};
    DicSetTextStyle(m_engine, fonts);
    DicSetDisplayFlags(m_engine, 0x1FFF7, 1, 0);
    ASSERT_EQ(DicShowText(m_engine, u"%Mword %U11? \uD55C\uAE00", 0xFF01), kDicOk);
    DicResetView(m_engine, 1);
    DicDrawEntry(m_engine);
    // Ink is required on both sides of column 60, so a line that stops after its first few
    // characters fails.
    EXPECT_GT(Inked(0, 60), 20);
    EXPECT_GT(Inked(60, kWidth), 20);
}

TEST_F(HostDrawTest, MarkedKeywordIsDrawnOnItsOwnBackground) {
    DicRegisterHostDrawing(m_engine);
    DicSetViewRect(m_engine, 0, 0, kWidth, kHeight, 1, 0, 0);
    constexpr COLORREF kGreen = 0x00FF00;  // reads alike as COLORREF and as a pixel
    const std::uint32_t colors[9] = {0, kWhite, kGreen, 0, 0, kWhite, 0, 0, 0};
    DicSetTextColors(m_engine, colors);
    const std::int16_t fonts[8] = {};
    DicSetTextStyle(m_engine, fonts);
    DicSetDisplayFlags(m_engine, 0x1FFF7, 1, 0);
    ASSERT_EQ(DicShowText(m_engine, u"%Kkey%M\nbody", 0xFF01), kDicOk);
    const auto green = [&](int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += At(x, y) == kGreen;
        return count;
    };
    for (std::uint32_t marking : {0u, 1u}) {
        SCOPED_TRACE(marking);
        // Wipes the previous pass, so that green pixels can come only from the drawing under the
        // current marking.
        Clear();
        DicSetKeywordMarking(m_engine, marking);
        DicResetView(m_engine, 1);
        DicDrawEntry(m_engine);
        // The keyword's cell on the first line is green when marked; the lines below it (the
        // blank %M line and the body) never are.
        const int second = 2 + static_cast<int>(dichost::LineHeight(0, 0)) + 1;
        // With a line height of 16, second is 19: rows 0 to 18 count as the first line and the
        // rest as the lines below.
        if (marking)
            EXPECT_GT(green(0, second), 40);
        else
            EXPECT_EQ(green(0, second), 0);
        EXPECT_EQ(green(second, kHeight), 0);
    }
}

}  // namespace
}  // namespace dictest
