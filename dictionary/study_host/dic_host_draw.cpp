// The study player's drawing callbacks over GDI.
#include "study_host/dic_host_draw.h"

#include "engine/dic_display_setup.h"
#include "study_host/cp949_text.h"
#include "study_host/dic_glyph_table.h"

#include <string>
#include <vector>

namespace {

// Measures and draws text, glyphs and shapes with GDI for the engine, which reaches the dichost
// functions through DicRegisterHostDrawing. Text is first made a UTF-16 string by Wide,
// WideFrom949 or GlyphString, then goes to Width, Fit or Draw; shapes go straight to the DC. The
// callbacks share this pointer, which CallDc and StyleFont read anew on each use, so the target
// must outlive its use here. In a style, bits 1, 2 and 4 choose the font, 8 adds a line through
// the text and 64 leaves the background unpainted.
DicDrawTarget* g_target = nullptr;

constexpr WCHAR kDictionaryFace[] = u"LexoraFnt3";
// Installed faces that cover Latin, Hangul, Han and kana, in order of preference.
constexpr const WCHAR* kSubstituteFaces[] = {u"Noto Sans CJK KR", u"Noto Sans CJK JP",
                                             u"Noto Sans CJK SC", u"DejaVu Sans"};
// DT_NOPREFIX keeps an ampersand in the text as a character; without it DrawTextW would take it as
// an underline mark.
constexpr UINT kDrawFormat = DT_SINGLELINE | DT_NOPREFIX;  // 0x820
constexpr SIZE kNoFontSize{10, 10};

// The DC of a callback: the target's drawing DC, or the window's for the call.
class CallDc {
public:
    CallDc() {
        if (g_target == nullptr)
            return;
        if (g_target->drawingDc != nullptr) {
            m_dc = g_target->drawingDc;
        } else if (g_target->window != nullptr) {
            m_dc = GetDC(g_target->window);
            m_taken = true;
        }
    }
    // Only a DC taken with GetDC is given back; the target's drawing DC belongs to the target.
    ~CallDc() {
        if (m_taken)
            ReleaseDC(g_target->window, m_dc);
    }
    // A copy would release the same DC a second time.
    CallDc(const CallDc&) = delete;
    CallDc& operator=(const CallDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    bool m_taken = false;
};

// The mask keeps the index within the eight fonts whatever other bits are set: style 13 (8 + 4 +
// 1) gives font 5, bold and underlined.
HFONT StyleFont(std::uint32_t style) {
    return g_target == nullptr ? nullptr : g_target->styleFonts[style & 7];
}

// Selects a font for the call and puts the previous one back.
class FontScope {
public:
    // With a null DC or font nothing is selected, m_old stays null and the destructor leaves the
    // DC alone.
    FontScope(HDC dc, HFONT font) : m_dc(dc) {
        if (dc != nullptr && font != nullptr)
            m_old = SelectObject(dc, font);
    }
    ~FontScope() {
        if (m_old != nullptr)
            SelectObject(m_dc, m_old);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// A negative length reads up to the terminator. One line feed at the end is dropped, so it is
// neither measured nor drawn: "ab\n" gives "ab", but "ab\n\n" keeps its first line feed.
std::u16string Wide(const char16_t* text, std::int32_t length) {
    if (text == nullptr || length == 0)
        return {};
    std::u16string out = length < 0 ? std::u16string(text) : std::u16string(text, static_cast<std::size_t>(length));
    if (!out.empty() && out.back() == u'\n')
        out.pop_back();
    return out;
}

std::u16string WideFrom949(const char* text, std::int32_t length) {
    if (text == nullptr || length == 0)
        return {};
    if (length < 0)
        length = static_cast<std::int32_t>(std::char_traits<char>::length(text));
    // Each character uses up at least one byte, so length units hold the whole result; the extra
    // one is for the terminator.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1);
    const int n = MbcsToWide(text, length, buffer.data(), length);
    return Wide(buffer.data(), n);
}

SIZE Measure(HDC dc, const std::u16string& text, std::uint32_t style) {
    const HFONT font = StyleFont(style);
    // Tested before the empty text, so without a DC or font even an empty string measures 10 x 10.
    if (dc == nullptr || font == nullptr)
        return kNoFontSize;
    if (text.empty())
        return SIZE{0, 0};
    FontScope scope(dc, font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

std::uint32_t Width(const std::u16string& text, std::uint32_t style) {
    CallDc dc;
    return static_cast<std::uint32_t>(Measure(dc.Get(), text, style).cx);
}

// Characters of text that fit into maxWidth and the extent of the last of them.
void Fit(const std::u16string& text, std::uint32_t maxWidth, std::uint32_t style, int* fit,
         std::uint32_t* width) {
    *fit = 0;
    *width = 0;
    CallDc dc;
    const HFONT font = StyleFont(style);
    // The outputs are already zero here, so these cases report that nothing fits.
    if (text.empty() || dc.Get() == nullptr || font == nullptr)
        return;
    // Declared after the CallDc, so it is destroyed first and the old font is back before the DC
    // is released.
    FontScope scope(dc.Get(), font);
    std::vector<INT> extents(text.size());
    SIZE size{0, 0};
    // Each entry of extents is the width from the start of the text through that character. With
    // extents 8, 16, 26 and maxWidth 20, fit becomes 2 and the width reported is extents[1] = 16.
    GetTextExtentExPointW(dc.Get(), text.c_str(), static_cast<int>(text.size()),
                          static_cast<int>(maxWidth), fit, extents.data(), &size);
    if (*fit > 0)
        *width = static_cast<std::uint32_t>(extents[static_cast<std::size_t>(*fit - 1)]);
}

void Draw(std::int32_t x, std::int32_t y, const std::u16string& text, std::uint32_t color,
          std::uint32_t background, std::uint32_t style) {
    CallDc dc;
    if (text.empty() || dc.Get() == nullptr)
        return;
    // DrawTextW clips to its rectangle, so the rectangle is made from the text's own size in the
    // same font. Measure puts the previous font back when it returns, which is why the font is
    // selected again below.
    const SIZE size = Measure(dc.Get(), text, style);
    FontScope scope(dc.Get(), StyleFont(style));
    // In OPAQUE mode GDI paints the background colour behind the characters; with style bit 64
    // what was there shows through.
    const int oldMode = SetBkMode(dc.Get(), (style & 64) != 0 ? TRANSPARENT : OPAQUE);
    const COLORREF oldText = SetTextColor(dc.Get(), color);
    const COLORREF oldBack = SetBkColor(dc.Get(), background);
    RECT rect{x, y, x + size.cx, y + size.cy};
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &rect, kDrawFormat);
    if ((style & 8) != 0) {
        // A line through the text at two thirds of its height, one pixel wide.
        const int lineY = y + 2 * (size.cy / 3) - 1;
        for (int px = x; px < x + size.cx; ++px)
            SetPixel(dc.Get(), px, lineY, color);
    }
    // The drawing DC is reused by later calls, so its colours and mode are put back.
    SetBkColor(dc.Get(), oldBack);
    SetTextColor(dc.Get(), oldText);
    SetBkMode(dc.Get(), oldMode);
}

// Bytes of code page 949 text taken by its first count characters.
std::uint32_t BytesOfCharacters(const char* text, std::int32_t length, int count) {
    // Steps through the bytes as MbcsToWide does, so a character count turns into a byte count.
    // For the bytes 41 B0 A1 and count 2 the position goes from 0 to 1 to 3.
    std::int32_t at = 0;
    for (int i = 0; i < count && at < length; ++i) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        WCHAR one[3];
        // Two bytes that convert to two characters are no valid pair, so the lead then counts as
        // one character of one byte.
        if (lead >= 0x81 && at + 1 < length && MbcsToWide(text + at, 2, one, 2) == 1)
            at += 2;
        else
            at += 1;
    }
    return static_cast<std::uint32_t>(at);
}

std::u16string GlyphString(std::uint32_t glyph) {
    std::u16string text;
    DicGlyphText(glyph, &text);
    return text;
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 ends the enumeration, since one font of the family is enough.
    return 0;
}

bool FaceInstalled(const WCHAR* face) {
    // A memory DC, so the check needs no window or draw target; it is freed with DeleteDC, not
    // ReleaseDC.
    HDC dc = CreateCompatibleDC(nullptr);
    bool found = false;
    EnumFontFamiliesW(dc, face, NoteFace, reinterpret_cast<LPARAM>(&found));
    DeleteDC(dc);
    return found;
}

}  // namespace

void DicSetDrawTarget(DicDrawTarget* target) {
    // Change the target only between callbacks: a live CallDc releases its DC through the window
    // of the current target.
    g_target = target;
}

void DicRegisterHostDrawing(DicEngine* engine) {
    using namespace dichost;
    DicSetTextCallbacks(engine, LineHeight, TextWidth8, TextWidth16, FitText8, FitText16,
                        DrawText8, DrawText16);
    // FillRect and InvertRect are also Win32 functions; the parameter types pick the dichost ones
    // here.
    DicSetShapeCallbacks(engine, FillRect, HLine, InvertRect);
    DicSetGlyphCallbacks(engine, GlyphWidth, GlyphHeight, DrawGlyph);
}

const WCHAR* DicDictionaryFace() {
    // Chosen once, at the first call, so a font installed later is not noticed while the program
    // runs.
    static const WCHAR* face = [] {
        if (FaceInstalled(kDictionaryFace))
            return static_cast<const WCHAR*>(kDictionaryFace);
        for (const WCHAR* substitute : kSubstituteFaces) {
            if (FaceInstalled(substitute))
                return substitute;
        }
        return static_cast<const WCHAR*>(kDictionaryFace);
    }();
    return face;
}

HFONT CreateDictionaryFont(int height, int weight, BYTE italic, BYTE underline) {
    LOGFONTW lf{};
    // A negative lfHeight asks for a character height instead of a cell height: height 16 gives
    // -15. Height 1 gives 0, for which GDI takes its default height. The caller owns the font
    // returned and must delete it.
    lf.lfHeight = 1 - height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    const std::u16string face = DicDictionaryFace();
    // Stops one short of LF_FACESIZE, so the zeroed last unit remains as the terminator.
    for (std::size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

namespace dichost {

std::uint32_t LineHeight(std::uint32_t, std::uint32_t) {
    CallDc dc;
    // Measures a Hangul syllable with a Latin letter in font 0; the arguments are not used, so the
    // height is the same for any font number passed.
    return static_cast<std::uint32_t>(Measure(dc.Get(), u"\uAC00A", 0).cy);
}

std::uint32_t TextWidth8(std::uint32_t, const char* text, std::int32_t length, std::uint32_t style,
                         std::uint32_t) {
    return Width(WideFrom949(text, length), style);
}

std::uint32_t TextWidth16(std::uint32_t, const char16_t* text, std::int32_t length,
                          std::uint32_t style, std::uint32_t) {
    return Width(Wide(text, length), style);
}

std::uint32_t FitText8(std::uint32_t, const char* text, std::int32_t length,
                       std::uint32_t maxWidth, std::uint32_t style, std::uint32_t* count,
                       std::uint32_t* width, std::uint32_t) {
    int fit = 0;
    std::uint32_t extent = 0;
    Fit(WideFrom949(text, length), maxWidth, style, &fit, &extent);
    // The engine's text is in bytes, so the fitted characters are counted back into bytes. A line
    // feed dropped from the end is not part of the count.
    if (count != nullptr)
        *count = length > 0 ? BytesOfCharacters(text, length, fit) : 0;
    if (width != nullptr)
        *width = extent;
    return 1;
}

std::uint32_t FitText16(std::uint32_t, const char16_t* text, std::int32_t length,
                        std::uint32_t maxWidth, std::uint32_t style, std::uint32_t* count,
                        std::uint32_t* width, std::uint32_t) {
    int fit = 0;
    std::uint32_t extent = 0;
    Fit(Wide(text, length), maxWidth, style, &fit, &extent);
    // Counts UTF-16 units, so here the fit needs no conversion.
    if (count != nullptr)
        *count = static_cast<std::uint32_t>(fit);
    if (width != nullptr)
        *width = extent;
    return 1;
}

std::uint32_t DrawText8(std::int32_t x, std::int32_t y, const char* text, std::int32_t length,
                        std::uint32_t, std::uint32_t color, std::uint32_t background,
                        std::uint32_t style, std::uint32_t) {
    Draw(x, y, WideFrom949(text, length), color, background, style);
    // Returns 1 even when there was no DC or no text to draw.
    return 1;
}

std::uint32_t DrawText16(std::int32_t x, std::int32_t y, const char16_t* text,
                         std::int32_t length, std::uint32_t, std::uint32_t color,
                         std::uint32_t background, std::uint32_t style, std::uint32_t) {
    Draw(x, y, Wide(text, length), color, background, style);
    return 1;
}

std::uint32_t GlyphWidth(std::uint32_t, std::uint32_t glyph, std::uint32_t style, std::uint32_t) {
    if (glyph >= kDicGlyphCount)
        return 0;
    return Width(GlyphString(glyph), style);
}

std::uint32_t GlyphHeight(std::uint32_t, std::uint32_t) {
    CallDc dc;
    // The height GDI reports comes from the font, so one glyph with text, measured in font 0,
    // serves for all glyph numbers.
    return static_cast<std::uint32_t>(Measure(dc.Get(), GlyphString(10), 0).cy);
}

std::uint32_t DrawGlyph(std::int32_t x, std::int32_t y, std::uint32_t glyph, std::uint32_t,
                        std::uint32_t color, std::uint32_t background, std::uint32_t style,
                        std::uint32_t) {
    // A number above 286 draws nothing and still returns 1.
    if (glyph < kDicGlyphCount)
        Draw(x, y, GlyphString(glyph), color, background, style);
    return 1;
}

std::uint32_t FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom, std::uint32_t color, std::uint32_t) {
    CallDc dc;
    if (dc.Get() == nullptr)
        return 0;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldPen = SelectObject(dc.Get(), pen);
    HGDIOBJ oldBrush = SelectObject(dc.Get(), brush);
    // Rectangle leaves out the right and bottom edges: 0, 0, 10, 5 covers 10 by 5 pixels. The pen
    // has the fill colour because it draws the border.
    Rectangle(dc.Get(), left, top, right, bottom);
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected in a DC.
    SelectObject(dc.Get(), oldBrush);
    SelectObject(dc.Get(), oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    return 1;
}

std::uint32_t HLine(std::int32_t y, std::int32_t x1, std::int32_t x2, std::uint32_t color,
                    std::uint32_t) {
    CallDc dc;
    if (dc.Get() == nullptr)
        return 0;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldPen = SelectObject(dc.Get(), pen);
    const POINT points[2] = {{x1, y}, {x2, y}};
    // Polyline does not draw its last point: x1 = 2 and x2 = 6 colour the pixels 2 to 5.
    Polyline(dc.Get(), points, 2);
    SelectObject(dc.Get(), oldPen);
    DeleteObject(pen);
    return 1;
}

std::uint32_t InvertRect(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::uint32_t, std::uint32_t) {
    CallDc dc;
    if (dc.Get() == nullptr)
        return 0;
    // R2_NOT flips the pixels already there whatever the colour, so a second call with the same
    // rectangle restores them.
    const int oldRop = SetROP2(dc.Get(), R2_NOT);
    // Without a pen Rectangle covers one pixel less each way: 0, 0, 10, 5 inverts 9 by 4 pixels. A
    // stock object needs no deleting.
    HGDIOBJ oldPen = SelectObject(dc.Get(), GetStockObject(NULL_PEN));
    Rectangle(dc.Get(), left, top, right, bottom);
    SelectObject(dc.Get(), oldPen);
    SetROP2(dc.Get(), oldRop);
    return 1;
}

}  // namespace dichost
