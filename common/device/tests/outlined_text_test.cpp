// Outlined caption text on a 32-bit memory DC: the plain form's layers, the fast form's keyed
// picture, and the font factory's choices.
#include "device/outlined_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Three colours far apart, so that a pixel can be told as text, edge or ground by equality.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white top-down 32-bit DIB with a sharp font of the given pixel height selected.
class Canvas {
public:
    // Sets up the bitmap before the font; the old objects are kept because the destructor must put
    // them back.
    Canvas(int width, int height, LONG fontPixels) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from the top down, so pixel (x, y) is at y * width
        // + x, which At relies on.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        // A DIB section hands out a pointer to its own pixels, so the tests read what GDI drew
        // without copying it out.
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits),
                                    nullptr, 0);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        for (int i = 0; i < width * height; ++i)
            m_bits[i] = 0xFFFFFF;
        LOGFONTW log{};
        // A negative height asks for the height of the characters rather than of the whole cell.
        log.lfHeight = -fontPixels;
        log.lfWeight = FW_BOLD;
        // Without smoothing a glyph pixel is either fully painted or untouched. The tests compare
        // exact colours, and blended edge pixels would break them.
        log.lfQuality = NONANTIALIASED_QUALITY;
        std::u16string face = u"Arial";
        // The copy leaves out the terminator; the zeroed structure already supplies it.
        std::copy(face.begin(), face.end(), log.lfFaceName);
        m_font = CreateFontIndirectW(&log);
        m_oldFont = SelectObject(m_dc, m_font);
    }
    ~Canvas() {
        // A font or bitmap must not be deleted while it is selected in a DC, so the old objects go
        // back in first.
        SelectObject(m_dc, m_oldFont);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_font);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    COLORREF At(int x, int y) const {
        // The DIB holds red in the high byte and a COLORREF holds it in the low one. A red pixel
        // is 0x00FF0000 here and comes back as RGB(255, 0, 0), which is 0x000000FF.
        DWORD v = m_bits[y * m_width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    std::set<COLORREF> Colours() const {
        std::set<COLORREF> all;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                all.insert(At(x, y));
        return all;
    }
    // The leftmost column holding the colour, or -1.
    int LeftmostOf(COLORREF colour) const {
        // Columns are the outer loop, so the first match has the smallest x whatever its row.
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y)
                if (At(x, y) == colour)
                    return x;
        return -1;
    }

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldBitmap = nullptr, m_oldFont = nullptr;
};

// The expected shadow depends on the edge: dark grey 0x303030 under a black edge, light grey
// 0xC0C0C0 under a white one.
TEST(OutlinedTextTest, PlainFormLayersShadowEdgeAndText) {
    struct Case {
        COLORREF edge;
        BOOL shadow;
        COLORREF shadowColour;  // 0 when no shadow is expected
    } cases[] = {{kBlack, FALSE, 0}, {kBlack, TRUE, 0x303030}, {kWhite, TRUE, 0xC0C0C0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadow);
        // A new canvas for each case, so no colour is left over from the one before.
        Canvas canvas(200, 60, 30);
        RECT rect{20, 10, 180, 50};
        const RECT before = rect;
        DrawTextOutlined(canvas.Dc(), u"HI", &rect, DT_LEFT | DT_TOP, c.edge, kRed, c.shadow);
        EXPECT_TRUE(EqualRect(&rect, &before));  // moved in place, back where it started
        std::set<COLORREF> colours = canvas.Colours();
        EXPECT_TRUE(colours.count(kRed));
        // A white edge cannot be told from the white ground, so finding white would prove nothing.
        if (c.edge != kWhite) {
            EXPECT_TRUE(colours.count(c.edge));
        }
        if (c.shadow) {
            EXPECT_TRUE(colours.count(c.shadowColour));
        }
        // The edge reaches one pixel left of the text.
        if (c.edge == kBlack) {
            // The shadow is grey, not black, so the leftmost black pixel belongs to the edge.
            EXPECT_EQ(canvas.LeftmostOf(kBlack), canvas.LeftmostOf(kRed) - 1);
        }
    }
}

// With 280 and 50 as the last arguments this text stays on the plain path, so the two pictures
// must agree pixel for pixel, not just in their colours.
TEST(OutlinedTextTest, FastFormBelowItsThresholdsIsThePlainForm) {
    Canvas plain(300, 80, 60), fast(300, 80, 60);
    // Two rectangles, because the drawing call moves the one it is given while it works.
    RECT a{10, 5, 290, 75}, b = a;
    DrawTextOutlined(plain.Dc(), u"Hello", &a, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack, kRed,
                     TRUE);
    DrawTextOutlinedFast(fast.Dc(), u"Hello", &b, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack,
                         kRed, TRUE, 280, 50);
    // ASSERT stops at the first difference; EXPECT could report up to 24000 pixels.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(plain.At(x, y), fast.At(x, y)) << x << "," << y;
}

TEST(OutlinedTextTest, FastFormForLargeTextDrawsTheSameLayersWithoutTheKey) {
    Canvas canvas(400, 120, 90);
    RECT rect{10, 5, 390, 115};
    const RECT before = rect;
    // The low limits 0 and 20 send the 90-pixel text through the fast form.
    DrawTextOutlinedFast(canvas.Dc(), u"AB", &rect, 0, kBlack, kRed, TRUE, 0, 20);
    EXPECT_TRUE(EqualRect(&rect, &before));
    std::set<COLORREF> colours = canvas.Colours();
    // Only the white ground and the three layers: no key colour and no mixed fringe. The
    // shadow went through the 16-bit picture, so it comes back as 0x303030 in RGB565.
    const COLORREF shadow565 = RGB(0x31, 0x30, 0x31);
    // The sets must be equal, so one stray colour fails the test. For the shadow, 0x30 is 48: in
    // five bits it becomes 6, which widens to 6 * 8 + 1 = 49 or 0x31, and in six bits it becomes
    // 12, which widens back to 48 or 0x30. Red, black and white pass through RGB565 unchanged.
    EXPECT_EQ(colours, (std::set<COLORREF>{kWhite, kRed, kBlack, shadow565}));
    EXPECT_EQ(canvas.LeftmostOf(kBlack), canvas.LeftmostOf(kRed) - 1);
    // The text itself starts no further left than the rectangle; the edge may lie one pixel
    // outside it, at column 9.
    EXPECT_GE(canvas.LeftmostOf(kRed), 10);
}

// The request "-1" takes height, width and weight from the configured font and ignores the height
// passed in, here 99. Other requests, null included, keep their own height with width 0 and weight
// 400, or 700 with flag 1. The face is the configured one in both cases, so "Big" does not become
// a face name.
TEST(OutlinedTextTest, FontFactoryTakesTheConfiguredFaceAndTheRequestedStyle) {
    SetConfiguredFont(u"Tahoma", 28, 11, 600);
    struct Case {
        const WCHAR* request;
        int height;
        // As the rows show, 1 is bold, 2 italic, 4 underline and 8 strike-out; 2 | 8 gives italic
        // and strike-out together.
        DWORD flags;
        LONG expectHeight, expectWidth, expectWeight;
        BYTE italic, underline, strike;
    } cases[] = {
        {u"-1", 99, 0, 28, 11, 600, 0, 0, 0},  {u"-1", 99, 2 | 8, 28, 11, 600, 1, 0, 1},
        {u"Big", 40, 1, 40, 0, 700, 0, 0, 0},  {u"Big", 40, 4, 40, 0, 400, 0, 1, 0},
        {nullptr, 18, 0, 18, 0, 400, 0, 0, 0},
    };
    for (const Case& c : cases) {
        HFONT out = nullptr;
        // The font comes back twice, as the result and through the pointer. It is one handle, so
        // it is deleted once.
        HFONT made = CreateFontFromSpec(&out, c.request, 0, c.height, c.flags);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(out, made);
        LOGFONTW log{};
        ASSERT_TRUE(GetObjectW(made, sizeof log, &log));
        EXPECT_EQ(std::u16string(log.lfFaceName), u"Tahoma");
        EXPECT_EQ(log.lfHeight, c.expectHeight);
        EXPECT_EQ(log.lfWidth, c.expectWidth);
        EXPECT_EQ(log.lfWeight, c.expectWeight);
        EXPECT_EQ(log.lfItalic, c.italic);
        EXPECT_EQ(log.lfUnderline, c.underline);
        EXPECT_EQ(log.lfStrikeOut, c.strike);
        // 1 is DEFAULT_CHARSET.
        EXPECT_EQ(log.lfCharSet, 1);
        DeleteObject(made);
    }
}

}  // namespace
