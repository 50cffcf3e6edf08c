// Text on memory DCs: glyph coverage across scripts (through fallback faces), metrics, the
// extent calls, ExtTextOut's options and alignment, DrawText's flags, and fonts added at run
// time. With no device root set the fonts come from the host's /usr/share/fonts.
#include <nemar/testing/dib_dc.h>
#include <nemar/testing/temp_device_root.h>

#include <nemar/utf.h>

#include <filesystem>
#include <string>

using nemar::testing::DibDc;

namespace {

// Checks text output through the public GDI calls by drawing on small in-memory bitmaps and then
// looking at the pixels or at the returned measurements. A helper class owns one bitmap DC with a
// chosen font selected and offers the ink count, its bounding box, a text picture of the bitmap
// and a text extent. Expected sizes are mostly derived from other calls on the same DC, so the
// tests hold for whichever fonts the host has. Later tests look at face names, enumeration, and
// fonts added and removed under a temporary device root.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A DC over a white 32-bit DIB with a font of the given LOGFONT selected, black text.
class TextDc {
public:
    // The member initialiser paints the bitmap white before the font is made, so any other pixel
    // seen later was put there by a drawing call.
    TextDc(int width, int height, LONG fontHeight = -20, const char16_t* face = u"Arial",
           LONG weight = FW_NORMAL)
        : m_dib(width, height, kWhite) {
        LOGFONTW lf{};
        lf.lfHeight = fontHeight;
        lf.lfWeight = weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        std::u16string name(face);
        // The copy brings no terminator; the zeroed LOGFONT supplies it. A face name therefore has
        // to stay shorter than LF_FACESIZE.
        std::copy(name.begin(), name.end(), lf.lfFaceName);
        m_font = CreateFontIndirectW(&lf);
        m_old = SelectObject(m_dib.Dc(), m_font);
        SetTextColor(m_dib.Dc(), RGB(0, 0, 0));
        // Transparent mode keeps the text cell from being filled, so the ink found belongs to
        // glyphs unless a test sets a background itself.
        SetBkMode(m_dib.Dc(), TRANSPARENT);
    }
    ~TextDc() {
        // The previous font goes back in first, because GDI does not delete an object properly
        // while it is selected into a DC.
        SelectObject(m_dib.Dc(), m_old);
        DeleteObject(m_font);
    }
    HDC Dc() const { return m_dib.Dc(); }
    DibDc& Dib() { return m_dib; }
    void Clear() {
        for (int i = 0; i < m_dib.Width() * m_dib.Height(); ++i)
            m_dib.Pixels32()[i] = kWhite;
    }
    // Pixels not white; and the box around them.
    int Inked(RECT* box = nullptr) const {
        int count = 0;
        // The box starts inverted, and stays so when nothing is inked: left is then INT32_MAX and
        // right INT32_MIN. Callers should look at the count before they trust the box.
        RECT b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int y = 0; y < m_dib.Height(); ++y) {
            for (int x = 0; x < m_dib.Width(); ++x) {
                if (m_dib.At(x, y) == kWhite)
                    continue;
                ++count;
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                // Right and bottom are exclusive, as in other RECTs: a single inked pixel at x = 7
                // gives left 7 and right 8.
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
        }
        if (box)
            *box = b;
        return count;
    }
    // Shades are flattened to inked or not, row after row without separators, so two snapshots
    // compare meaningfully only for bitmaps of the same size.
    std::string Snapshot() const {
        std::string out;
        for (int i = 0; i < m_dib.Width() * m_dib.Height(); ++i)
            out += m_dib.Pixels32()[i] == kWhite ? '.' : '#';
        return out;
    }
    SIZE Extent(const char16_t* text) const {
        SIZE size{};
        // The length is counted in UTF-16 units up to the first NUL. If the call fails, the zeroed
        // size is what the caller gets.
        GetTextExtentPoint32W(m_dib.Dc(), text, static_cast<int>(std::u16string(text).size()),
                              &size);
        return size;
    }

private:
    DibDc m_dib;
    HFONT m_font = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Each script draws real glyphs, not the missing-glyph box the face shows for a character no
// font has.
TEST(TextTest, GlyphsForEveryScriptTheProgramsShow) {
    struct Case {
        const char* script;
        const char16_t* text;
    };
    const Case kCases[] = {
        {"Latin", u"A"},           {"Hangul", u"\uAC00"},  {"Hiragana", u"\u3042"},
        {"Katakana", u"\u30AB"},   {"CJK", u"\u6F22"},     {"Cyrillic", u"\u0416"},
        {"Hebrew", u"\u05D0"},     {"Arabic", u"\u0639"},
    };
    // Same bitmap size, font height and text position as the DCs below, so that the snapshots can
    // be compared character by character.
    TextDc reference(40, 40, -24);
    // The count is 2 because a character above U+FFFF takes a surrogate pair.
    ASSERT_TRUE(TextOutW(reference.Dc(), 4, 4, u"\U0010FFFD", 2));  // no face has this
    std::string missing = reference.Snapshot();
    for (const char16_t* face : {u"Arial", u"\uAD74\uB9BC", u"MS Gothic"}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.script) + " in " + nemar::Utf16ToUtf8(face));
            // A fresh DC for each pair of face and script keeps the ink of one case out of the
            // next.
            TextDc dc(40, 40, -24, face);
            ASSERT_TRUE(TextOutW(dc.Dc(), 4, 4, c.text, 1));
            EXPECT_GT(dc.Inked(), 10);
            EXPECT_NE(dc.Snapshot(), missing);
        }
    }
}

TEST(TextTest, MetricsFollowTheRequestedHeight) {
    struct Case {
        LONG height;
        int minCell, maxCell;
    };
    // Negative: the em is |height| pixels, the cell is taller. Positive: the cell itself.
    const Case kCases[] = {{-20, 20, 30}, {20, 19, 21}, {-12, 12, 18}, {12, 11, 13}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.height);
        // Four by four pixels are enough here, since metrics and extents do not depend on the
        // bitmap's size.
        TextDc dc(4, 4, c.height);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(dc.Dc(), &tm));
        // The ranges leave room for the proportions of different fonts and for rounding: -20
        // accepts cells of 20 to 30 pixels, while +20 asks for the cell itself and accepts 19 to
        // 21.
        EXPECT_GE(tm.tmHeight, c.minCell);
        EXPECT_LE(tm.tmHeight, c.maxCell);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        // The extent's height is the font's cell height, whatever the text; "x" would measure less
        // if its ink counted.
        EXPECT_EQ(dc.Extent(u"x").cy, tm.tmHeight);
    }
}

TEST(TextTest, BoldIsWiderAndProportionalWidthsDiffer) {
    TextDc regular(4, 4, -20);
    TextDc bold(4, 4, -20, u"Arial", FW_BOLD);
    EXPECT_GT(bold.Extent(u"Hello world").cx, regular.Extent(u"Hello world").cx);
    // Equal widths here would mean that a fixed-pitch face had been picked for Arial.
    EXPECT_GT(regular.Extent(u"WWWW").cx, regular.Extent(u"iiii").cx);
    TEXTMETRICW tm{};
    GetTextMetricsW(bold.Dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST(TextTest, ExtentExReportsFitAndRunningWidths) {
    TextDc dc(4, 4, -16);
    const char16_t* text = u"abcdef";
    SIZE whole = dc.Extent(text);
    int extents[6] = {};
    int fit = -1;
    SIZE size{};
    // The limit is exactly the whole width, so this also checks that a text which just fits is
    // counted in full.
    ASSERT_TRUE(GetTextExtentExPointW(dc.Dc(), text, 6, whole.cx, &fit, extents, &size));
    EXPECT_EQ(fit, 6);
    EXPECT_EQ(extents[5], whole.cx);
    EXPECT_EQ(size.cx, whole.cx);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(extents[i], extents[i - 1]);
    struct Case {
        int maxExtent;
        int expectedFit;
    };
    // The limits come from the running widths filled above, which stay unchanged because the calls
    // in the loop pass no extents array. The limit is inclusive: extents[0] admits one character,
    // one pixel less admits none, and extents[2] admits three.
    const Case kCases[] = {
        {0, 0}, {extents[0] - 1, 0}, {extents[0], 1}, {extents[2], 3}, {extents[5] + 100, 6}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.maxExtent);
        ASSERT_TRUE(GetTextExtentExPointW(dc.Dc(), text, 6, c.maxExtent, &fit, nullptr, &size));
        EXPECT_EQ(fit, c.expectedFit);
    }
    // A character the face lacks is measured in the face that draws it.
    EXPECT_GT(dc.Extent(u"\uAC00").cx, 0);
    // A null text with a count above zero is refused, not measured as empty.
    EXPECT_FALSE(GetTextExtentPoint32W(dc.Dc(), nullptr, 3, &size));
}

TEST(ExtTextOutTest, OpaqueFillsTheRectangleAndClippedKeepsInside) {
    TextDc dc(60, 30, -20);
    SetBkColor(dc.Dc(), RGB(0, 0, 255));
    RECT rect{10, 5, 30, 25};
    // Six wide letters starting at x = 12 run well past the rectangle's right edge at 30, so
    // without ETO_CLIPPED the ink would reach further.
    ASSERT_TRUE(ExtTextOutW(dc.Dc(), 12, 6, ETO_OPAQUE | ETO_CLIPPED, &rect, u"WWWWWW", 6, nullptr));
    RECT box{};
    dc.Inked(&box);
    // The opaque fill inks each pixel of the rectangle, which is why the box has to match it
    // exactly and not just lie within it.
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 25);
    // A COLORREF keeps red in its low byte while the bitmap's pixels keep blue there, so RGB(0, 0,
    // 255) is read back as 0x0000FF.
    EXPECT_EQ(dc.Dib().At(10, 5), 0x0000FFu);
}

TEST(ExtTextOutTest, OpaqueModeFillsTheTextCell) {
    TextDc dc(60, 30, -16);
    SetBkMode(dc.Dc(), OPAQUE);
    SetBkColor(dc.Dc(), RGB(255, 0, 0));
    ASSERT_TRUE(TextOutW(dc.Dc(), 5, 3, u"ab", 2));
    // The filled cell is as wide as the extent and half open. With an extent of 18 by 18 it would
    // cover x 5 to 22 and y 3 to 20, leaving column 23 and row 21 white.
    SIZE size = dc.Extent(u"ab");
    EXPECT_EQ(dc.Dib().At(5, 3), 0xFF0000u);
    EXPECT_EQ(dc.Dib().At(5 + size.cx - 1, 3 + size.cy - 1), 0xFF0000u);
    EXPECT_EQ(dc.Dib().At(5 + size.cx, 3), kWhite);
    EXPECT_EQ(dc.Dib().At(5, 3 + size.cy), kWhite);
}

TEST(ExtTextOutTest, AlignmentMovesTheReferencePoint) {
    TextDc dc(100, 60, -20);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.Dc(), &tm);
    SIZE size = dc.Extent(u"HH");
    // The call returns the alignment it replaces, which for a new DC is left and top.
    EXPECT_EQ(SetTextAlign(dc.Dc(), TA_RIGHT | TA_BASELINE), static_cast<UINT>(TA_LEFT | TA_TOP));
    ASSERT_TRUE(TextOutW(dc.Dc(), 80, 40, u"HH", 2));
    RECT box{};
    ASSERT_GT(dc.Inked(&box), 0);
    // "H" sits on the baseline and ends near the right reference point.
    EXPECT_EQ(box.bottom, 40);
    EXPECT_LE(box.right, 80);
    // The last letter's side bearing leaves a small gap before the reference point; a quarter of
    // the run's width is allowed for it.
    EXPECT_GE(box.right, 80 - size.cx / 4);
    EXPECT_GE(box.left, 80 - size.cx);
}

TEST(DrawTextTest, CalcRectMeasuresLinesAndWraps) {
    TextDc dc(10, 10, -16);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.Dc(), &tm);
    SIZE word = dc.Extent(u"word");
    struct Case {
        const char* name;
        const char16_t* text;
        UINT format;
        int width;
        int lines;
        int right;  // expected width of the result, -1 = not checked
    };
    // Widths are built from measured words. The slack of 2 in the wrapping case admits one word
    // but not a word plus a space and another. A trailing break adds no line, CR LF counts as one
    // break, and an empty text has height 0.
    const Case kCases[] = {
        {"single line", u"word word", DT_SINGLELINE, 1000, 1, dc.Extent(u"word word").cx},
        {"line breaks", u"word\r\nword\nword\rword", 0, 1000, 4, word.cx},
        {"trailing break", u"word\n", 0, 1000, 1, word.cx},
        {"wrapped at spaces", u"word word word", DT_WORDBREAK, word.cx + 2, 3, word.cx},
        {"no wrap without the flag", u"word word word", 0, word.cx + 2, 1, -1},
        {"long word keeps its line", u"wordwordword word", DT_WORDBREAK, word.cx, 2, -1},
        {"ideographs break anywhere", u"\u6F22\u6F22\u6F22\u6F22", DT_WORDBREAK,
         dc.Extent(u"\u6F22\u6F22").cx, 2, dc.Extent(u"\u6F22\u6F22").cx},
        {"empty", u"", 0, 1000, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The rectangle starts away from the origin and is 1 pixel high, so a right result must
        // come from the measurement and keep the top left corner. Three lines of 18 pixels would
        // return 54 and set bottom to 61.
        RECT rect{5, 7, 5 + c.width, 8};
        int height = DrawTextW(dc.Dc(), c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * tm.tmHeight);
        EXPECT_EQ(rect.bottom, 7 + c.lines * tm.tmHeight);
        if (c.right >= 0) {
            EXPECT_EQ(rect.right - rect.left, c.right);
        }
        EXPECT_EQ(dc.Inked(), 0);  // measuring draws nothing
    }
}

TEST(DrawTextTest, PrefixesAndEllipsis) {
    TextDc dc(10, 10, -16);
    auto width = [&](const char16_t* text, UINT format, int limit = 10000) {
        // With left at 0, the right edge that DT_CALCRECT writes back is the text's width. The
        // default limit is wide enough not to matter.
        RECT rect{0, 0, limit, 100};
        DrawTextW(dc.Dc(), text, -1, &rect, format | DT_CALCRECT | DT_SINGLELINE);
        return rect.right;
    };
    // Without DT_NOPREFIX a doubled ampersand shows as one and a single one vanishes, marking the
    // next letter; with the flag, ampersands are ordinary characters.
    EXPECT_EQ(width(u"A&&B", 0), width(u"A&B", DT_NOPREFIX));
    EXPECT_EQ(width(u"&Save", 0), width(u"Save", 0));
    EXPECT_GT(width(u"&Save", DT_NOPREFIX), width(u"Save", 0));
    int full = width(u"A rather long caption", 0);
    int cut = width(u"A rather long caption", DT_END_ELLIPSIS, full / 2);
    EXPECT_LE(cut, full / 2);
    // Being wider than the dots alone shows that some of the caption was kept in front of them.
    EXPECT_GT(cut, width(u"...", 0));
    // Fitting text gets no ellipsis.
    EXPECT_EQ(width(u"short", DT_END_ELLIPSIS, 1000), width(u"short", 0));
}

TEST(DrawTextTest, AlignmentInTheRectangle) {
    struct Case {
        const char* name;
        UINT format;
        // Compared with a tolerance of 0.1: 0.9 across a width of 200 accepts a centre from 160 to
        // 180 + 20 = 200 pixels.
        double expectedCentreX, expectedCentreY;  // as fractions of the rectangle
    };
    const Case kCases[] = {
        {"centre, vcentre", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0.5, 0.5},
        {"right, bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 0.9, 0.85},
        {"left, top", DT_LEFT | DT_TOP | DT_SINGLELINE, 0.1, 0.15},
        {"vcentre ignored on several lines", DT_VCENTER, 0.1, 0.15},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new DC per case, since ink left by an earlier one would stretch the box.
        TextDc dc(200, 100, -16);
        RECT rect{0, 0, 200, 100};
        ASSERT_GT(DrawTextW(dc.Dc(), u"Mm", -1, &rect, c.format), 0);
        RECT box{};
        ASSERT_GT(dc.Inked(&box), 0);
        double centreX = (box.left + box.right) / 2.0 / 200, centreY = (box.top + box.bottom) / 2.0 / 100;
        EXPECT_NEAR(centreX, c.expectedCentreX, 0.1);
        EXPECT_NEAR(centreY, c.expectedCentreY, 0.1);
    }
}

TEST(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
    for (UINT noClip : {0u, static_cast<UINT>(DT_NOCLIP)}) {
        SCOPED_TRACE(noClip);
        TextDc dc(200, 40, -20);
        RECT rect{0, 0, 20, 40};
        // The bitmap is ten times as wide as the rectangle, so there is room for the unclipped
        // text to show past x = 20.
        DrawTextW(dc.Dc(), u"WWWWWWWW", -1, &rect, DT_SINGLELINE | noClip);
        RECT box{};
        dc.Inked(&box);
        if (noClip) {
            EXPECT_GT(box.right, 20);
        } else {
            EXPECT_LE(box.right, 20);
        }
    }
}

TEST(FontTest, GetTextFaceNamesTheRequestedFace) {
    TextDc dc(4, 4, -12, u"Tahoma");
    WCHAR face[LF_FACESIZE] = {};
    // The count returned leaves out the terminator when a buffer is given.
    EXPECT_EQ(GetTextFaceW(dc.Dc(), LF_FACESIZE, face), 6);
    EXPECT_EQ(std::u16string(face), u"Tahoma");
    // Room for 3 means two characters and the NUL.
    EXPECT_EQ(GetTextFaceW(dc.Dc(), 3, face), 2);
    EXPECT_EQ(std::u16string(face), u"Ta");
}

TEST(FontTest, EnumerationOffersInstalledTrueTypeFamiliesOnce) {
    std::vector<std::u16string> families;
    // The lambda captures nothing, as it must to convert to a plain callback pointer; the list
    // reaches it through the LPARAM.
    auto callback = [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) -> int {
        EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        reinterpret_cast<std::vector<std::u16string>*>(param)->push_back(font->lfFaceName);
        // Any value other than 0 lets the enumeration go on.
        return 1;
    };
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(nullptr, &all, callback, reinterpret_cast<LPARAM>(&families), 0);
    ASSERT_FALSE(families.empty());
    // Sorting a copy brings equal names side by side, which is what adjacent_find needs to detect
    // a family reported twice.
    std::vector<std::u16string> sorted = families;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // A leading '@' marks the vertical variants of East Asian fonts in Win32; none should be
    // listed.
    for (const std::u16string& family : families)
        EXPECT_NE(family[0], u'@');
    // Stopping early: the callback's 0 ends the enumeration and is returned.
    int calls = 0;
    auto stop = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) -> int {
        ++*reinterpret_cast<int*>(param);
        return 0;
    };
    EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, stop, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
}

// A device root whose \Windows holds one monospaced font; another added from \NAND.
TEST(FontTest, FontsOfTheRootAndAddedFonts) {
    const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    if (!std::filesystem::exists(mono) || !std::filesystem::exists(serif))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Declared outside the block below, so the root outlives the DCs and fonts that use its files.
    nemar::testing::TempDeviceRoot root("nemar-gdi");
    ASSERT_FALSE(root.Path().empty());
    std::filesystem::create_directories(root.HostPath("\\Windows"));
    std::filesystem::create_directories(root.HostPath("\\NAND\\Fonts"));
    std::filesystem::copy_file(mono, root.HostPath("\\Windows\\mono.ttf"));
    std::filesystem::copy_file(serif, root.HostPath("\\NAND\\Fonts\\Serif.TTF"));
    {
        TextDc dc(4, 4, -16, u"Arial");  // only the monospaced face is installed
        // Equal widths for narrow and wide letters show that Arial was replaced by the monospaced
        // face, and that no host font got in.
        EXPECT_EQ(dc.Extent(u"iiii").cx, dc.Extent(u"WWWW").cx);

        // Cleared so that the error checked next can only come from the failing call.
        SetLastError(0);
        EXPECT_EQ(AddFontResourceW(u"\\NAND\\Fonts\\missing.ttf"), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        // The file was created as \NAND\Fonts\Serif.TTF; the different case checks that device
        // paths match regardless of it. The result is the number of fonts added.
        EXPECT_EQ(AddFontResourceW(u"\\nand\\fonts\\serif.ttf"), 1);
        TextDc serifDc(4, 4, -16, u"DejaVu Serif");
        EXPECT_NE(serifDc.Extent(u"iiii").cx, serifDc.Extent(u"WWWW").cx);
        EXPECT_TRUE(RemoveFontResourceW(u"\\NAND\\Fonts\\Serif.TTF"));
        // The font was added once, so a second removal finds nothing.
        EXPECT_FALSE(RemoveFontResourceW(u"\\NAND\\Fonts\\Serif.TTF"));
        TextDc after(4, 4, -16, u"DejaVu Serif");
        // With the serif font gone, its name falls back to the monospaced face and the widths are
        // equal again.
        EXPECT_EQ(after.Extent(u"iiii").cx, after.Extent(u"WWWW").cx);
    }
}

}  // namespace
