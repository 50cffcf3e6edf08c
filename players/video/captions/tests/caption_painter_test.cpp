// The caption painter: coloured runs of a line on a recording drawer with its own clock, the
// hexadecimal colours, font heights by size and output, where the lines of a caption go, and
// real text on a memory DC.
#include "captions/caption_ctrl.h"

#include <nemar/testing/dib_dc.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nemar::testing::DibDc;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Measures every character 10 pixels wide; the clock advances 3 ms per reading.
class RecordingDrawer : public CaptionTextDrawer {
public:
    struct Piece {
        std::string text;
        RECT rect;
        COLORREF edge;
        COLORREF colour;
        int width;
        int count;
    };
    // With a fixed 10 pixels per character, the left edge of a piece is the line's left edge plus
    // ten times the characters drawn before it.
    BOOL Measure(HDC, const std::u16string& text, SIZE* size) override {
        size->cx = LONG(10 * text.size());
        size->cy = 20;
        return TRUE;
    }
    void Draw(HDC, const std::u16string& text, RECT* rect, UINT format, COLORREF edge,
              COLORREF colour, int width, int count) override {
        // Checked on every recorded piece, whichever test draws it. DT_NOPREFIX keeps an ampersand
        // in a caption from being taken as an underline prefix.
        EXPECT_EQ(format, UINT(DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX));
        pieces.push_back({nemar::Utf16ToUtf8(text), *rect, edge, colour, width, count});
    }
    // Two successive readings are 3 ms apart, which makes the time taken by a measurement a fixed
    // number that the test can compare.
    DWORD TickCount() override { return m_clock += 3; }

    std::vector<Piece> pieces;

private:
    DWORD m_clock = 1000;
};

// DrawMarkupLine gets the same line twice: plain, which tells how many characters belong to it,
// and with markup, which it consumes from the front. What it leaves in the markup is the start of
// the next line, so the remainder matters as much as the pieces drawn.
TEST(CaptionPainterTest, MarkupLineIsDrawnInColouredPieces) {
    struct Expected {
        const char* text;
        LONG left;
        COLORREF colour;
        COLORREF edge;
    };
    struct Case {
        const char* name;
        std::u16string line;
        std::u16string markup;
        std::vector<Expected> pieces;
        std::u16string markupLeft;
    };
    const COLORREF red = RGB(0xFF, 0, 0);
    const COLORREF blue = RGB(0, 0, 0xFF);
    // In the first case the pieces start at 0, 20 and 40, two characters of 10 pixels each apart.
    // Drawing stops once the plain line is used up, so the closing tag after the black k stays in
    // the markup. An unclosed tag met before any character draws nothing and empties the markup,
    // while one met after the last character is left alone.
    const Case kCases[] = {
        {"a colour change in the middle",
         u"abcdef", u"ab[color#00ff00]cd[/color]ef",
         {{"ab", 0, kWhite, kBlack}, {"cd", 20, RGB(0, 0xFF, 0), kBlack}, {"ef", 40, kWhite, kBlack}},
         u""},
        {"two opened, three closed: the base colour stays",
         u"abc", u"[color#ff0000]a[color#0000ff]b[/color][/color][/color]c",
         {{"a", 0, red, kBlack}, {"b", 10, blue, kBlack}, {"c", 20, kWhite, kBlack}}, u""},
        {"black text gets a white edge", u"k", u"[color#000000]k[/color]",
         {{"k", 0, kBlack, kWhite}}, u"[/color]"},
        {"the line ends before the markup does", u"ab", u"abcd", {{"ab", 0, kWhite, kBlack}},
         u"cd"},
        {"an unclosed tag ends the markup", u"ab", u"ab[color#12",
         {{"ab", 0, kWhite, kBlack}}, u"[color#12"},
        {"an unclosed tag at the front", u"ab", u"[color#12ab", {}, u""},
        {"empty markup draws nothing", u"ab", u"", {}, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingDrawer drawer;
        CaptionPainter painter;
        painter.SetDrawer(&drawer);
        // The open colours form a stack whose bottom entry is the base colour. A closing tag
        // without a partner must not remove it, or the text after it would have no colour.
        std::vector<COLORREF> colours{kWhite};
        std::u16string markup = c.markup;
        RECT rect{0, 0, 300, 30};
        painter.DrawMarkupLine(nullptr, c.line, markup, &rect, colours);
        // Stops here on a wrong number of pieces, since the loop below indexes both lists.
        ASSERT_EQ(drawer.pieces.size(), c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const RecordingDrawer::Piece& piece = drawer.pieces[i];
            EXPECT_EQ(piece.text, c.pieces[i].text);
            EXPECT_EQ(piece.rect.left, c.pieces[i].left);
            EXPECT_EQ(piece.colour, c.pieces[i].colour);
            EXPECT_EQ(piece.edge, c.pieces[i].edge);
            // The recorded text is UTF-8, whose byte count equals the character count only because
            // these lines are ASCII.
            EXPECT_EQ(piece.width, int(10 * piece.text.size()));
            EXPECT_EQ(piece.count, 3) << "the milliseconds the measurement took";
        }
        EXPECT_EQ(markup, c.markupLeft);
        EXPECT_EQ(colours.front(), kWhite);
    }
}

TEST(CaptionPainterTest, HexColours) {
    struct Case {
        std::u16string text;
        COLORREF colour;
    };
    // The number sign is optional and the digits are read in pairs as red, green and blue. A pair
    // that is not hexadecimal or is missing counts as zero: zz8000 keeps just its green 0x80, and
    // 12 gives red 0x12 alone.
    const Case kCases[] = {
        {u"ff0000", RGB(0xFF, 0, 0)}, {u"#00ff80", RGB(0, 0xFF, 0x80)},
        {u"ABCDEF", RGB(0xAB, 0xCD, 0xEF)}, {u"zz8000", RGB(0, 0x80, 0)},
        {u"12", RGB(0x12, 0, 0)}, {u"", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.text));
        EXPECT_EQ(CaptionPainter::ParseHexColor(c.text), c.colour);
    }
}

TEST(CaptionPainterTest, FontHeightsBySizeAndOutput) {
    // The order has to match the columns of the height table below, whose rows are the size steps
    // 0 to 4.
    const int kPages[] = {0, kPageTvNtsc, kPageTvPal, kPageHdmi480, kPageHdmi720, kPageHdmi1080};
    const int kHeights[5][6] = {
        {20, 24, 24, 24, 40, 72}, {24, 28, 28, 28, 45, 78}, {28, 32, 32, 32, 50, 84},
        {36, 40, 40, 40, 60, 96}, {44, 48, 48, 48, 70, 108},
    };
    for (int size = 0; size < 5; ++size)
        for (int page = 0; page < 6; ++page) {
            SCOPED_TRACE(testing::Message() << "size " << size << " page " << kPages[page]);
            EXPECT_EQ(CaptionFont::HeightFor(size, kPages[page]), kHeights[size][page]);
        }

    CaptionFont font(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    font.Build(font.GetFace(), 1, 4, true);
    EXPECT_EQ(font.GetPixelHeight(), 44);
    // The output page changes while the size step stays at 4, so the height moves from 44 to 108
    // along the last row of the table.
    font.Rebuild(kPageHdmi1080);
    EXPECT_EQ(font.GetPixelHeight(), 108);
    EXPECT_NE(font.GetFont(1), nullptr);
    EXPECT_NE(font.GetFont(0), nullptr);
    font.Build(font.GetFace(), 1, 5, false);
    EXPECT_EQ(font.GetSizeStep(), 4) << "a size step past the table is ignored";
}

TEST(CaptionPainterTest, DefaultFaceByLanguage) {
    struct Case {
        LANGID language;
        std::u16string face;
    };
    // For Chinese the sublanguage decides as well: 1 and 2 give Tahoma, 3 gives Arial like French.
    const Case kCases[] = {
        {MAKELANGID(LANG_ENGLISH, 1), u"Tahoma"},   {MAKELANGID(LANG_GERMAN, 1), u"Tahoma"},
        {MAKELANGID(LANG_HEBREW, 1), u"Tahoma"},    {MAKELANGID(LANG_RUSSIAN, 1), u"Tahoma"},
        {MAKELANGID(LANG_KOREAN, 1), u"굴림"},       {MAKELANGID(LANG_JAPANESE, 1), u"ＭＳ ゴシック"},
        {MAKELANGID(LANG_CHINESE, 1), u"Tahoma"},   {MAKELANGID(LANG_CHINESE, 2), u"Tahoma"},
        {MAKELANGID(LANG_CHINESE, 3), u"Arial"},    {MAKELANGID(LANG_FRENCH, 1), u"Arial"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(CaptionFont::DefaultFace(c.language), c.face);
    }
}

// Where the lines of a caption go in the caller's buffer: the recording drawer's pieces.
struct LinePlacement {
    std::string text;
    RECT rect;
};

std::vector<LinePlacement> Place(CaptionPainter& painter, RecordingDrawer& drawer, HDC dc,
                                 const RECT& rect, int fontHeight, const std::u16string& text) {
    // The drawer is reused between calls, so pieces of the caption before must go first.
    drawer.pieces.clear();
    CaptionDrawRequest request;
    request.targetDc = dc;
    request.memoryDc = dc;
    request.rect = rect;
    request.fontHeight = fontHeight;
    painter.Draw(request, text);
    std::vector<LinePlacement> lines;
    for (const auto& piece : drawer.pieces)
        lines.push_back({piece.text, piece.rect});
    return lines;
}

// Line height is seven sixths of the font height: 108 gives 126 here, and 24 gives 28 in the test
// on real pixels.
TEST(CaptionPainterTest, LinesSitAtTheBottomCentred) {
    DibDc dib(8, 8);
    RecordingDrawer drawer;
    CaptionPainter painter;
    painter.SetDrawer(&drawer);
    const RECT hdmi{0, 0, 1920, 1080};

    // 108-pixel font: lines are 126 high.
    auto two = Place(painter, drawer, dib.Dc(), hdmi, 108, u"one\ntwo[color#ff0000]!");
    // Two lines make three pieces, because the colour change splits the second. Its four
    // characters are 40 wide, so it starts at 940 and the exclamation mark, after three
    // characters, at 970.
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0].text, "one");
    EXPECT_EQ(two[0].rect.top, 1080 - 2 * 126);
    EXPECT_EQ(two[0].rect.bottom, 1080 - 126);
    EXPECT_EQ(two[0].rect.left, (1920 - 30) / 2);
    EXPECT_EQ(two[1].text, "two");
    EXPECT_EQ(two[1].rect.top, 1080 - 126);
    EXPECT_EQ(two[1].rect.left, (1920 - 40) / 2) << "centred on the whole line, markup left out";
    EXPECT_EQ(two[2].text, "!");
    EXPECT_EQ(two[2].rect.left, (1920 - 40) / 2 + 30);
    EXPECT_EQ(painter.LastLineCount(), 2);

    // One line sits half a line above the bottom.
    auto one = Place(painter, drawer, dib.Dc(), hdmi, 108, u"solo");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].rect.top, 1080 - 63 - 126);
    EXPECT_EQ(one[0].rect.bottom, 1080 - 63);
    EXPECT_EQ(painter.LastLineCount(), 1);

    // Two languages are two parts; only the lines that fit are drawn.
    auto fitting = Place(painter, drawer, dib.Dc(), {100, 0, 500, 300}, 108, u"a\nb\tc");
    // A height of 300 holds two lines of 126. The tab starts the second part as a third line,
    // which is the one dropped, and the lines kept still end at the bottom edge.
    ASSERT_EQ(fitting.size(), 2u);
    EXPECT_EQ(fitting[0].text, "a");
    EXPECT_EQ(fitting[1].text, "b");
    EXPECT_EQ(fitting[1].rect.bottom, 300);

    EXPECT_TRUE(Place(painter, drawer, dib.Dc(), hdmi, 108, u"").empty());
    // The count describes the latest call, so an empty caption has to bring it back to zero rather
    // than keep the two of the call before.
    EXPECT_EQ(painter.LastLineCount(), 0);
}

TEST(CaptionPainterTest, CaptionIsOutlinedOverTheKeyColour) {
    const std::uint32_t keyPixel = 0x100010;  // kVideoKeyColor, the same in both orders
    DibDc dib(200, 60, keyPixel);
    CCaptionCtrl control(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    // Size step 1 without an output page is the 24 of the height table, which fixes the rows
    // checked below.
    control.Font().Build(control.Font().GetFace(), 1, 1, true);
    control.SetTextColor(RGB(0xF0, 0xD7, 0x46));
    control.Draw(nullptr, dib.Dc(), dib.Dc(), {0, 0, 200, 60}, u"HHH", 1, false);

    // 24-pixel font, line height 28, one line half a line above the bottom: rows 18..45.
    int text = 0, edge = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            // Bitmap pixels hold red in the high byte, while a COLORREF holds it in the low one.
            // The text colour therefore reads as 0xF0D746 here, although the value passed to
            // SetTextColor is 0x46D7F0.
            const std::uint32_t pixel = dib.At(x, y);
            if (pixel == keyPixel)
                continue;
            // The rows allow two pixels above and below the line for the outline.
            EXPECT_TRUE(y >= 16 && y < 48 && x > 50 && x < 150)
                << "drawn outside the centred line at " << x << "," << y;
            text += pixel == 0xF0D746;
            edge += pixel == 0x000000;
        }
    // Blended pixels match neither colour, and glyph shapes depend on the installed font, so the
    // test asks for a minimum instead of exact counts.
    EXPECT_GT(text, 20);
    EXPECT_GT(edge, 20);
}

}  // namespace
