// Text controls on memory DCs: character-level wrapping, the fitted DrawText with centring of
// wrapped blocks, and text records showing strings and numbers, each compared with what plain
// DrawText or ExtTextOut of the literal text shows.
#include "uikit/ui_toolkit.h"

#include "uikit_test_support.h"

#include <nemar/utf.h>

#include <cstdlib>
#include <string>

using nemar::testing::DibDc;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A white DC with a monospaced font, black text, transparent background.
class TextDc {
public:
    TextDc(int w = 200, int h = 60) : m_dib(w, h, kWhite) {
        LOGFONTW lf{};
        lf.lfHeight = -16;
        std::u16string face = u"DejaVu Sans Mono";
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        m_font = CreateFontIndirectW(&lf);
        m_old = SelectObject(m_dib.Dc(), m_font);
        SetBkMode(m_dib.Dc(), TRANSPARENT);
        SetTextColor(m_dib.Dc(), RGB(0, 0, 0));
    }
    ~TextDc() {
        SelectObject(m_dib.Dc(), m_old);
        DeleteObject(m_font);
    }
    HDC Dc() const { return m_dib.Dc(); }
    const DibDc& Dib() const { return m_dib; }
    int Width(const WCHAR* text) const {
        SIZE size{};
        GetTextExtentPoint32W(Dc(), text, static_cast<int>(wcslen(text)), &size);
        return size.cx;
    }
    int Inked() const {
        int count = 0;
        for (int y = 0; y < m_dib.Height(); ++y)
            for (int x = 0; x < m_dib.Width(); ++x)
                count += m_dib.At(x, y) != kWhite;
        return count;
    }
    // First and last inked rows, or (-1, -1).
    std::pair<int, int> InkRows() const {
        int first = -1, last = -1;
        for (int y = 0; y < m_dib.Height(); ++y)
            for (int x = 0; x < m_dib.Width(); ++x)
                if (m_dib.At(x, y) != kWhite) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return {first, last};
    }

private:
    DibDc m_dib;
    HFONT m_font;
    HGDIOBJ m_old;
};

void ExpectSamePixels(const TextDc& actual, const TextDc& expected) {
    ASSERT_GT(expected.Inked(), 0);
    for (int y = 0; y < expected.Dib().Height(); ++y)
        for (int x = 0; x < expected.Dib().Width(); ++x)
            ASSERT_EQ(actual.Dib().At(x, y), expected.Dib().At(x, y)) << x << "," << y;
}

std::u16string Wrap(HDC dc, const WCHAR* text, int maxWidth, int* lines) {
    WCHAR* out = nullptr;
    *lines = CUIToolkit::WrapText(dc, text, maxWidth, &out);
    if (!out)
        return u"<null>";
    std::u16string result(out);
    std::free(out);
    return result;
}

TEST(UiTextTest, WrapTextBreaksByCharacter) {
    TextDc dc;
    const int w = dc.Width(u"a");
    ASSERT_GT(w, 0);
    const int cr = dc.Width(u"\r");
    struct Case {
        const WCHAR* text;
        int maxWidth;
        const WCHAR* expected;
        int lines;
    };
    const Case kCases[] = {
        {u"", 10 * w, u"", 1},
        {u"abc", 3 * w, u"abc", 1},
        {u"abcdef", 3 * w, u"abc\rdef", 2},
        {u"abcdefg", 3 * w + w / 2, u"abc\rdef\rg", 3},
        // A character wider than the width on its own gets a line of its own; first, it leaves
        // an empty first line.
        {u"ab", w / 2, u"\ra\rb", 3},
        // A CR in the text counts as a line but not as a break of the measured width: the
        // characters before it still fill the line after it.
        {u"ab\rcd", 3 * w + cr, u"ab\rc\rd", 3},
        {u"ab\rc", 10 * w, u"ab\rc", 2},
        // Twenty breaks at most: the rest stays on the last line.
        {u"abcdefghijklmnopqrstuvwxyz", w,
         u"a\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro\rp\rq\rr\rs\rt\ruvwxyz", 21},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.text));
        int lines = 0;
        EXPECT_EQ(Wrap(dc.Dc(), c.text, c.maxWidth, &lines), std::u16string(c.expected));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(UiTextTest, WrapTextKeepsSurrogatePairsWhole) {
    TextDc dc;
    const WCHAR text[] = u"ab\U0001F600\U0001F600c";
    int lines = 0;
    std::u16string wrapped = Wrap(dc.Dc(), text, dc.Width(u"ab"), &lines);
    EXPECT_GE(lines, 3);
    for (size_t i = 0; i + 1 < wrapped.size(); ++i)
        EXPECT_FALSE(wrapped[i] == u'\r' && wrapped[i + 1] >= 0xDC00 && wrapped[i + 1] <= 0xDFFF)
            << "a break inside a surrogate pair at " << i;
    std::u16string rejoined;
    for (WCHAR c : wrapped)
        if (c != u'\r')
            rejoined += c;
    EXPECT_EQ(rejoined, std::u16string(text));
}

TEST(UiTextTest, WrapTextWithoutTextOrOutput) {
    TextDc dc;
    WCHAR* out = nullptr;
    EXPECT_EQ(CUIToolkit::WrapText(dc.Dc(), nullptr, 100, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CUIToolkit::WrapText(dc.Dc(), u"abc", 100, nullptr), 0);
}

TEST(UiTextTest, TextRecordsShowStringsAndNumbers) {
    const BYTE byte255 = 255;
    const INT minusOne = -1;
    const INT big = 2147483647;
    const WCHAR* swapped = u"swapped";
    struct Case {
        const char* name;
        UITEXT text;
        const WCHAR* shows;  // null: nothing drawn
    };
    const Case kCases[] = {
        {"string",
         {kUiTextString, u"Hello", nullptr, DT_SINGLELINE | DT_VCENTER, kUiNoColor, 0, 0},
         u"Hello"},
        {"string by reference",
         {kUiTextString, nullptr, &swapped, 0x24, kUiNoColor, 0, 0},
         u"swapped"},
        {"byte 255", {kUiTextByte, &byte255, nullptr, 0x26, kUiNoColor, 0, 0}, u"255"},
        {"kind 3 holding -1", {kUiTextInt, &minusOne, nullptr, 0x24, kUiNoColor, 0, 0}, u"-1"},
        {"kind 4", {kUiTextInt32, &big, nullptr, 0x24, kUiNoColor, 0, 0}, u"2147483647"},
        {"empty string", {kUiTextString, u"", nullptr, 0x24, kUiNoColor, 0, 0}, nullptr},
        {"no value, no reference",
         {kUiTextString, nullptr, nullptr, 0x24, kUiNoColor, 0, 0},
         nullptr},
        {"unknown kind", {7, u"x", nullptr, 0x24, kUiNoColor, 0, 0}, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TextDc actual, expected;
        CUIToolkit toolkit;
        XYWH box{10, 5, 150, 30};
        toolkit.PaintText(actual.Dc(), actual.Dc(), &c.text, &box);
        if (!c.shows) {
            EXPECT_EQ(actual.Inked(), 0);
            continue;
        }
        RECT rect{10, 5, 160, 35};
        DrawTextW(expected.Dc(), c.shows, -1, &rect, c.text.format);
        ExpectSamePixels(actual, expected);
    }
}

TEST(UiTextTest, OffsetTextIsDrawnWithExtTextOutClippedToTheBox) {
    UITEXT text{kUiTextString, u"Offset text that is long", nullptr, 0, kUiNoColor, 4, 3};
    TextDc actual, expected;
    CUIToolkit toolkit;
    XYWH box{10, 5, 60, 20};
    toolkit.PaintText(actual.Dc(), actual.Dc(), &text, &box);
    RECT rect{10, 5, 70, 25};
    ExtTextOutW(expected.Dc(), 14, 8, ETO_CLIPPED, &rect, u"Offset text that is long", 24, nullptr);
    ExpectSamePixels(actual, expected);
}

TEST(UiTextTest, TextColourIsSetOnlyWhenGiven) {
    TextDc dc;
    CUIToolkit toolkit;
    XYWH box{0, 0, 100, 30};
    UITEXT keep{kUiTextString, u"a", nullptr, 0x24, kUiNoColor, 0, 0};
    SetTextColor(dc.Dc(), RGB(0, 0, 200));
    toolkit.PaintText(dc.Dc(), dc.Dc(), &keep, &box);
    EXPECT_EQ(GetTextColor(dc.Dc()), RGB(0, 0, 200));
    UITEXT red{kUiTextString, u"a", nullptr, 0x24, RGB(255, 0, 0), 0, 0};
    toolkit.PaintText(dc.Dc(), dc.Dc(), &red, &box);
    EXPECT_EQ(GetTextColor(dc.Dc()), RGB(255, 0, 0));
    EXPECT_EQ(toolkit.lastTextColor, RGB(255, 0, 0));
}

TEST(UiTextTest, FittedTextCentresOneLineAndWrappedBlocks) {
    // One line with word break and vertical centring: a centred single line.
    {
        TextDc actual, expected;
        CUIToolkit toolkit;
        RECT rect{0, 0, 200, 60};
        toolkit.DrawTextFit(actual.Dc(), u"short", 0, &rect, DT_WORDBREAK | DT_VCENTER);
        DrawTextW(expected.Dc(), u"short", -1, &rect, DT_SINGLELINE | DT_VCENTER);
        ExpectSamePixels(actual, expected);
    }
    // Two wrapped lines in room for more: the block sits in the middle.
    {
        TextDc dc;
        CUIToolkit toolkit;
        const int w = dc.Width(u"a");
        RECT rect{0, 0, 3 * w, 60};
        toolkit.DrawTextFit(dc.Dc(), u"abcdef", 0, &rect, DT_WORDBREAK | DT_VCENTER);
        auto [first, last] = dc.InkRows();
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(dc.Dc(), &tm));
        int top = (60 - 2 * tm.tmHeight) / 2;
        EXPECT_GE(first, top);
        EXPECT_LE(last, top + 2 * tm.tmHeight);
        EXPECT_GT(last - first, tm.tmHeight);  // two lines
    }
    // Two wrapped lines in a box too small for them: drawn from its top, cut at its bottom.
    {
        TextDc actual, expected;
        CUIToolkit toolkit;
        const int w = actual.Width(u"a");
        RECT rect{0, 0, 3 * w, 20};
        toolkit.DrawTextFit(actual.Dc(), u"abcdef", 0, &rect, DT_WORDBREAK | DT_VCENTER);
        DrawTextW(expected.Dc(), u"abc\rdef", -1, &rect, DT_LEFT);
        ExpectSamePixels(actual, expected);
        EXPECT_LT(actual.InkRows().second, 20);
    }
}

}  // namespace
