// Font resolution, text layout with glyph fallback, and glyph drawing (see text_layout.h).
#include "text_layout.h"

#include "font.h"
#include "font_catalog.h"
#include "staging.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <new>

namespace nemar::gdi {

namespace {

// lfHeight 0 asks for the default size: 12 pixels to the em, as the device's default UI font.
constexpr int kDefaultPixels = 12;
// Sizes beyond any screen, so a hostile height cannot make FreeType allocate huge bitmaps.
constexpr int kMaxPixels = 1024;

// The lower bound matters as much as the upper: rounding a tiny request can give 0, which is no
// usable glyph size.
int ClampPixels(long value) {
    return static_cast<int>(std::clamp<long>(value, 1, kMaxPixels));
}

// The em size in pixels: a negative height is the character height (the em), a positive one
// the cell height (Windows ascent plus descent).
void PixelSizes(FT_Face face, const LOGFONTW& font, int* ppemX, int* ppemY) {
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    // The OS/2 table may be missing or hold zeros. The cell then comes from the face's ascender
    // minus its descender, which is normally negative, and at last from the em itself, so the
    // division below has a positive divisor.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    long cellUnits = os2 && os2->usWinAscent + os2->usWinDescent > 0
                         ? os2->usWinAscent + os2->usWinDescent
                         : face->ascender - face->descender;
    if (cellUnits <= 0)
        cellUnits = upem;
    // For a face with 2048 units to the em and a cell of 2288, -20 gives an em of 20 pixels, while
    // +20 gives 20 * 2048 / 2288 = 17.9, rounded to 18.
    long height = font.lfHeight;
    if (height == 0)
        *ppemY = kDefaultPixels;
    else if (height < 0)
        *ppemY = ClampPixels(-static_cast<long>(height));
    else
        *ppemY = ClampPixels(std::lround(static_cast<double>(height) * upem / cellUnits));
    *ppemX = *ppemY;
    // A width asks for that average character width.
    if (font.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0)
        *ppemX = ClampPixels(std::lround(static_cast<double>(font.lfWidth) * upem /
                                         os2->xAvgCharWidth));
}

TEXTMETRICW MakeMetrics(const LOGFONTW& font, const FaceMetrics& face, int ppemY,
                        bool fixedPitch) {
    TEXTMETRICW tm{};
    tm.tmAscent = face.ascent;
    tm.tmDescent = face.descent;
    tm.tmHeight = face.ascent + face.descent;
    // The part of the cell beyond the em: a cell of 23 with an em of 20 gives 3. It is held at 0
    // for faces whose cell is smaller than their em.
    tm.tmInternalLeading = std::max(0, static_cast<int>(tm.tmHeight) - ppemY);
    tm.tmAveCharWidth = face.averageWidth;
    tm.tmMaxCharWidth = face.maxWidth;
    // Reports the weight asked for, not the face's own, so a request for bold reads back as bold
    // even when the boldness is synthesised.
    tm.tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.lfItalic ? 1 : 0;
    tm.tmUnderlined = font.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH set means variable pitch, as in Win32.
    tm.tmPitchAndFamily = static_cast<BYTE>((fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                            TMPF_TRUETYPE | (font.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = font.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font.lfCharSet;
    return tm;
}

// The face that draws a fallback character, styled like the primary.
SizedFace FallbackFace(const SizedFace& primary, const LOGFONTW& font, int face) {
    const FaceInfo& info = FontCatalog::Current().Faces()[static_cast<std::size_t>(face)];
    // Starting from the primary keeps its pixel size, so fallback characters match their
    // neighbours.
    SizedFace sized = primary;
    sized.face = face;
    // Only the monochrome choice carries over. Synthetic bold and italic are decided afresh,
    // because the fallback face may have the real style where the primary did not, or the reverse.
    sized.flags = primary.flags & kGlyphMonochrome;
    if (font.lfWeight >= FW_SEMIBOLD && !info.bold)
        sized.flags |= kGlyphSynthBold;
    if (font.lfItalic && !info.italic)
        sized.flags |= kGlyphSynthItalic;
    return sized;
}

}  // namespace

// Turns a LOGFONT into a matched face, a pixel size, style flags and metrics. Styles the matched
// face lacks are marked for synthesis instead of failing the match.
TextFont ResolveFont(const LOGFONTW& font) {
    TextFont result;
    result.underline = font.lfUnderline != 0;
    result.strikeOut = font.lfStrikeOut != 0;
    FontCatalog& catalog = FontCatalog::Current();
    int index = catalog.Match(font);
    FT_Face face = catalog.Face(index);
    if (!face) {
        // No font at all: keep the layout arithmetic of callers sane.
        int pixels = font.lfHeight ? ClampPixels(std::labs(font.lfHeight)) : kDefaultPixels;
        // The first two numbers add up to the pixel size, so the cell height equals it: 20 gives
        // 16 and 4, with widths of 10 and 20.
        FaceMetrics guess{pixels * 4 / 5, pixels - pixels * 4 / 5, pixels / 2, pixels};
        result.metrics = MakeMetrics(font, guess, pixels, false);
        result.faceName = font.lfFaceName;
        return result;
    }
    const FaceInfo& info = catalog.Faces()[static_cast<std::size_t>(index)];
    SizedFace& sized = result.primary;
    sized.face = index;
    PixelSizes(face, font, &sized.ppemX, &sized.ppemY);
    if (font.lfWeight >= FW_SEMIBOLD && !info.bold)
        sized.flags |= kGlyphSynthBold;
    if (font.lfItalic && !info.italic)
        sized.flags |= kGlyphSynthItalic;
    if (font.lfQuality == NONANTIALIASED_QUALITY)
        sized.flags |= kGlyphMonochrome;
    // Asked for only now, because the size and the style flags are part of the request.
    FaceMetrics metrics = catalog.Glyphs().Metrics(sized);
    result.metrics = MakeMetrics(font, metrics, sized.ppemY, info.fixedPitch);
    // GetTextFace names the face the program asked for when one stands in for it.
    result.faceName = font.lfFaceName[0] ? std::u16string(font.lfFaceName) : info.family;
    return result;
}

// Resolves on first use and keeps the result until the catalogue's version changes, so adding or
// removing a font also reaches fonts that are already selected.
const TextFont& Font::Resolved() const {
    // Asking for the catalogue first rebuilds it after a move to another device root.
    FontCatalog::Current();
    // Read after Current(), since a rebuild there may change it; read earlier, a stale result
    // could pass for fresh.
    std::uint64_t version = FontCatalog::Version();
    if (!m_resolved || m_version != version) {
        m_resolved = ResolveFont(m_font);
        m_version = version;
    }
    return *m_resolved;
}

// Returns a copy, which stays valid if the font is resolved again while the caller is still using
// it.
TextFont DcFont(const DeviceContext& dc) {
    return static_cast<const Font&>(*dc.State().font).Resolved();
}

std::vector<LaidOutChar> LayOut(const TextFont& font, std::u16string_view text) {
    // One entry per UTF-16 unit, not per character, so callers can index the result with the same
    // positions as the text and the spacing array.
    std::vector<LaidOutChar> chars(text.size());
    if (font.primary.face < 0)
        return chars;
    FontCatalog& catalog = FontCatalog::Current();
    GlyphCache& glyphs = catalog.Glyphs();
    // The fallback helper expects a LOGFONT, which the resolved font no longer has, so weight and
    // italic are rebuilt from its flags and metrics.
    LOGFONTW styles{};
    styles.lfWeight = (font.primary.flags & kGlyphSynthBold) || font.metrics.tmWeight >= FW_SEMIBOLD
                          ? FW_BOLD
                          : FW_NORMAL;
    styles.lfItalic = font.metrics.tmItalic;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An
            // unpaired surrogate is looked up as it stands.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        }
        if (c < 0x20)
            continue;  // control characters take no room and show nothing
        const Glyph* glyph = glyphs.Get(font.primary, c);
        if (!glyph) {
            // Fallback is tried only when the primary face has no glyph, and the result is drawn
            // and measured from that other face.
            int fallback = catalog.FallbackFor(c, font.primary.face);
            if (fallback >= 0)
                glyph = glyphs.Get(FallbackFace(font.primary, styles, fallback), c);
        }
        if (!glyph)
            glyph = glyphs.Get(font.primary, 0);  // the face's missing-glyph box
        chars[i].glyph = glyph;
        chars[i].advance = glyph ? glyph->advance : 0;
        if (c > 0xFFFF)
            ++i;  // the low surrogate stays empty
    }
    return chars;
}

// Adds the font's own advances; a caller's spacing array plays no part here.
int TotalAdvance(const std::vector<LaidOutChar>& chars) {
    int total = 0;
    for (const LaidOutChar& c : chars)
        total += c.advance;
    return total;
}

void DrawGlyphRun(Surface& target, const RegionData& clip, const TextFont& font,
                  const std::vector<LaidOutChar>& chars, const int* advances, int x, int baseline,
                  COLORREF color) {
    // The run's coverage is gathered into one mask, then composited once.
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    // First pass: the pen walks the run to find the box around the ink. Glyphs without pixels,
    // such as a space, move the pen but do not widen the box.
    int pen = x;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (const Glyph* g = chars[i].glyph; g && g->width > 0 && g->height > 0) {
            left = std::min(left, pen + g->left);
            top = std::min(top, baseline - g->top);
            right = std::max(right, pen + g->left + g->width);
            bottom = std::max(bottom, baseline - g->top + g->height);
        }
        pen += advances ? advances[i] : chars[i].advance;
    }
    const int ppem = font.primary.ppemY > 0 ? font.primary.ppemY : 12;
    // One pixel for each 14 of the em, and at least one: an em of 20 gives 1, an em of 28 gives 2.
    const int thickness = std::max(1, ppem / 14);
    struct Line {
        int y;
    };
    std::vector<Line> lines;
    if (font.underline)
        lines.push_back({baseline + std::max(1, font.metrics.tmDescent / 2)});
    if (font.strikeOut)
        lines.push_back({baseline - font.metrics.tmAscent / 3});
    for (const Line& line : lines) {
        // Lines span the whole advance from start to pen, so spaces are underlined too, even where
        // no glyph leaves ink.
        left = std::min(left, x);
        right = std::max(right, pen);
        top = std::min(top, line.y);
        bottom = std::max(bottom, line.y + thickness);
    }
    // With neither ink nor lines the limits still hold their extreme start values, and returning
    // here keeps them out of the subtraction below.
    if (left >= right || top >= bottom)
        return;
    RegionData area = clip;
    area.IntersectRect(left, top, right, bottom);
    if (area.Empty())
        return;

    int width = right - left, height = bottom - top;
    // Rounded up to a multiple of 4, since pixman wants rows aligned to 32 bits: a width of 13
    // takes 16 bytes.
    int stride = (width + 3) & ~3;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(stride) * height, 0);
    pen = x;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (const Glyph* g = chars[i].glyph) {
            // Neither offset is negative for a glyph with ink, because left and top are the
            // minimum over the same positions. Both passes must therefore move the pen in the same
            // way.
            int gx = pen + g->left - left, gy = baseline - g->top - top;
            for (int row = 0; row < g->height; ++row) {
                std::uint8_t* out = mask.data() + static_cast<std::size_t>(gy + row) * stride + gx;
                const std::uint8_t* in = g->coverage.data() + static_cast<std::size_t>(row) * g->width;
                // Taking the larger coverage lets overlapping glyphs merge; adding could overflow
                // a byte, and plain copying would let one glyph's empty margin erase another.
                for (int col = 0; col < g->width; ++col)
                    out[col] = std::max(out[col], in[col]);
            }
        }
        pen += advances ? advances[i] : chars[i].advance;
    }
    for (const Line& line : lines) {
        // A run that does not advance, as with zero or negative spacing, has no width to fill.
        if (pen <= x)
            break;
        for (int row = line.y - top; row < line.y - top + thickness; ++row)
            std::fill_n(mask.data() + static_cast<std::size_t>(row) * stride + (x - left),
                        pen - x, std::uint8_t{255});
    }

    // Pixman uses the vector's memory in place, so the mask has to stay alive and unresized until
    // the image is released.
    pixman_image_t* maskImage = pixman_image_create_bits(
        PIXMAN_a8, width, height, reinterpret_cast<std::uint32_t*>(mask.data()), stride);
    std::uint32_t argb = ArgbFromColor(color);
    // Widens 8 bits to pixman's 16 by repeating the byte: 0xFF becomes 0xFFFF and 0x80 becomes
    // 0x8080.
    pixman_color_t solid{static_cast<std::uint16_t>(((argb >> 16) & 0xFF) * 0x101),
                         static_cast<std::uint16_t>(((argb >> 8) & 0xFF) * 0x101),
                         static_cast<std::uint16_t>((argb & 0xFF) * 0x101), 0xFFFF};
    pixman_image_t* source = pixman_image_create_solid_fill(&solid);
    if (!maskImage || !source) {
        // Either image may have been created without the other, so each is released on its own
        // before the throw.
        if (maskImage)
            pixman_image_unref(maskImage);
        if (source)
            pixman_image_unref(source);
        throw std::bad_alloc();
    }
    // The callback receives the offset of the image it draws into, which is subtracted from the
    // run's position. The area passed in carries the clipping, so the full mask can be composited.
    DrawWithPixman(target, area, [&](pixman_image_t* image, int dx, int dy) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, maskImage, image, 0, 0, 0, 0, left - dx,
                                 top - dy, width, height);
    });
    pixman_image_unref(source);
    pixman_image_unref(maskImage);
}

}  // namespace nemar::gdi
