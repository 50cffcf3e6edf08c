// Text output and measuring: ExtTextOut, TextOut, the extent calls, GetTextMetrics,
// GetTextFace, GetCharWidth32 and the text alignment.
#include "api_guard.h"
#include "font.h"
#include "raster.h"
#include "text_layout.h"

#include <algorithm>
#include <cstring>

namespace nemar::gdi {

namespace {

// Implements the text drawing and measuring calls on top of the font and layout helpers. Each
// public call runs its body through WithDc, checks its arguments, and has the characters laid out
// to one entry per UTF-16 unit. The output calls meet in one routine that places the run, fills
// backgrounds and draws the glyphs; the extent calls meet in one that adds up advances. Both take
// the advances from the same layout, so text measures as wide as it is drawn when no spacing array
// is given.
std::u16string_view TextOf(LPCWSTR text, int count) {
    if (!text || count <= 0)
        return {};
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

void FillBackground(DeviceContext& dc, const RegionData& clip, const RegionData& area) {
    // Works on a copy of the clip, since the caller still needs its own region for the glyphs.
    RegionData fill = clip;
    fill.Intersect(area);
    FillRegion(dc.Target(), fill, dc.Target().PixelFromColor(dc.State().bkColor));
}

BOOL TextOutInDc(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                 std::u16string_view text, const INT* dx) {
    DcState& state = dc.State();
    // DcFont returns by value; binding it to a const reference keeps the copy alive to the end of
    // the function.
    const TextFont& font = DcFont(dc);
    std::vector<LaidOutChar> chars = LayOut(font, text);
    int width = 0;
    // The spacing array replaces the font's advances altogether and needs an entry for each UTF-16
    // unit, including the second half of a surrogate pair.
    for (std::size_t i = 0; i < chars.size(); ++i)
        width += dx ? dx[i] : chars[i].advance;

    UINT align = state.textAlign;
    // With TA_UPDATECP the caller's x and y are ignored in favour of the DC's current position.
    if (align & TA_UPDATECP) {
        x = state.position.x;
        y = state.position.y;
    }
    int startX = x;
    // TA_CENTER covers both horizontal bits, so it serves as the mask: 0 is left, 2 is right and 6
    // is centre. A run 30 wide at x = 100 starts at 100, 70 or 85.
    switch (align & TA_CENTER) {
    case TA_RIGHT: startX = x - width; break;
    case TA_CENTER: startX = x - width / 2; break;
    default: break;
    }
    int baseline = y + font.metrics.tmAscent;
    // TA_BASELINE contains the TA_BOTTOM bit, so it has to be tested first and as a whole; a plain
    // bit test would take bottom for baseline.
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (align & TA_BOTTOM)
        baseline = y - font.metrics.tmDescent;
    if (align & TA_UPDATECP) {
        // The current position moves past the text (back before it for right alignment).
        if ((align & TA_CENTER) == TA_LEFT)
            state.position.x = x + width;
        else if ((align & TA_CENTER) == TA_RIGHT)
            state.position.x = x - width;
    }

    RegionData clip = dc.EffectiveClip();
    RegionData rectArea;
    if (rect)
        rectArea = RegionData(dc.DeviceX(rect->left), dc.DeviceY(rect->top),
                              dc.DeviceX(rect->right), dc.DeviceY(rect->bottom));
    if (rect && (options & ETO_OPAQUE))
        FillBackground(dc, clip, rectArea);
    // Narrowed only after the opaque fill, and before the text cell is filled, so that cell also
    // stays inside the rectangle.
    if (rect && (options & ETO_CLIPPED))
        clip.Intersect(rectArea);
    int deviceX = dc.DeviceX(startX);
    int deviceBaseline = dc.DeviceY(baseline);
    // An opaque rectangle has already provided the background. Filling the cell as well would
    // colour pixels outside that rectangle when the text is not clipped.
    if (state.bkMode == OPAQUE && !(options & ETO_OPAQUE && rect)) {
        FillBackground(dc, clip,
                       RegionData(deviceX, deviceBaseline - font.metrics.tmAscent,
                                  deviceX + width, deviceBaseline + font.metrics.tmDescent));
    }
    DrawGlyphRun(dc.Target(), clip, font, chars, dx, deviceX, deviceBaseline, state.textColor);
    return TRUE;
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

UINT SetTextAlign(HDC dc, UINT align) {
    return WithDc<UINT>(dc, GDI_ERROR, [&](DeviceContext& context) {
        UINT old = context.State().textAlign;
        context.State().textAlign = align;
        return old;
    });
}

UINT GetTextAlign(HDC dc) {
    return WithDc<UINT>(dc, GDI_ERROR,
                        [&](DeviceContext& context) { return context.State().textAlign; });
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        // Null text is accepted with a count of 0, which lets a caller use ETO_OPAQUE just to fill
        // a rectangle.
        if (count > 0 && !text) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (options & ETO_GLYPH_INDEX) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        // Capping the count keeps the conversion to int from turning negative, which TextOf would
        // take for empty text.
        return TextOutInDc(context, x, y, options, rect,
                           TextOf(text, static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF))),
                           dx);
    });
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    // A negative count becomes 0 here; converted directly, it would be a huge unsigned length.
    return ExtTextOutW(dc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count),
                       nullptr);
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit,
                           LPINT extents, LPSIZE size) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        // These checks also make the layout hold exactly count entries, which the indexing in the
        // loop relies on.
        if (count < 0 || (count > 0 && !text) || !size) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const TextFont& font = DcFont(context);
        std::vector<LaidOutChar> chars = LayOut(font, TextOf(text, count));
        int total = 0, fitting = 0;
        // Once a character goes over the limit this stays false, so a later one of zero width
        // cannot count as fitting. With advances 9, 10 and 0 and a limit of 15, one character
        // fits, only extents[0] is written, and the size is still 19 wide.
        bool fits = true;
        for (int i = 0; i < count; ++i) {
            total += chars[static_cast<std::size_t>(i)].advance;
            if (fits && (maxExtent < 0 || total <= maxExtent))
                fitting = i + 1;
            else
                fits = false;
            if (extents && (maxExtent < 0 || fits))
                extents[i] = total;
        }
        if (fit)
            *fit = maxExtent < 0 ? count : fitting;
        size->cx = total;
        size->cy = font.metrics.tmHeight;
        return TRUE;
    });
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    // A limit of -1 means no limit, so the whole string is measured.
    return GetTextExtentExPointW(dc, text, count, -1, nullptr, nullptr, size);
}

BOOL GetTextExtentPointW(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32W(dc, text, count, size);
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        if (!metrics) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *metrics = DcFont(context).metrics;
        return TRUE;
    });
}

// Copies the face name (at most count - 1 characters and a NUL); returns the characters
// copied, or the length the name needs when face is null.
int GetTextFaceW(HDC dc, int count, LPWSTR face) {
    return WithDc<int>(dc, 0, [&](DeviceContext& context) -> int {
        std::u16string name = DcFont(context).faceName;
        if (!face)
            return static_cast<int>(name.size()) + 1;
        if (count <= 0)
            return 0;
        // One place is kept for the terminator: "Tahoma" with a count of 3 copies "Ta" and returns
        // 2.
        std::size_t n = std::min(name.size(), static_cast<std::size_t>(count - 1));
        std::memcpy(face, name.data(), n * sizeof(WCHAR));
        face[n] = 0;
        return static_cast<int>(n);
    });
}

BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths) {
    return WithDc<BOOL>(dc, FALSE, [&](DeviceContext& context) -> BOOL {
        // Keeping last within 0xFFFF makes each value fit a char16_t and lets the loop below end.
        if (!widths || last < first || last > 0xFFFF) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::u16string chars;
        for (UINT c = first; c <= last; ++c)
            chars.push_back(static_cast<char16_t>(c));
        // Widths go through the same layout as drawing, so characters missing from the face get
        // the width of their fallback glyph, and control characters below 0x20 get 0.
        std::vector<LaidOutChar> laidOut = LayOut(DcFont(context), chars);
        for (std::size_t i = 0; i < laidOut.size(); ++i)
            widths[i] = laidOut[i].advance;
        return TRUE;
    });
}
