/*
 * Draws captions in layers: an optional shadow, the edge colour shifted one pixel to four sides,
 * then the text colour unshifted on top, so the order of the passes decides what stays visible.
 * Small or cheap text goes through DrawText once per pass. Large text is drawn once into a 16-bit
 * bitmap, whose ink pixels are changed in place between colour-keyed blits. Separately,
 * SetConfiguredFont fills one process-wide record that CreateFontFromSpec reads, so it has to run
 * before the first font is made.
 */
#include "device/outlined_text.h"

#include "device/drawing_helpers.h"

#include <cstring>
#include <string>

namespace {

// Red and blue are 0x10 and green is 0, so packing to 5-6-5 drops no set bits: the key becomes
// 0x1002.
constexpr COLORREF kFastKey = 0x100010;

struct ConfiguredFont {
    std::u16string face;
    DWORD height = 0;
    DWORD width = 0;
    DWORD weight = 400;
};

ConfiguredFont& Configured() {
    static ConfiguredFont font;
    return font;
}

// A white edge gets a light grey shadow; every other edge colour gets the dark one.
COLORREF ShadowColour(COLORREF edge) {
    return edge == 0xFFFFFF ? 0xC0C0C0 : 0x303030;
}

// Shifts the caller's rect for one pass and shifts it back, so the offsets of successive passes do
// not add up. Null text is drawn as an empty string.
void DrawAt(HDC dc, const WCHAR* text, RECT* rect, UINT format, int dx, int dy) {
    OffsetRect(rect, dx, dy);
    DrawTextW(dc, text ? text : u"", -1, rect, format);
    OffsetRect(rect, -dx, -dy);
}

// Must give the value GDI stores for the same colour, since Recolour compares whole pixels. For
// example 0xC0C0C0 packs to 0xC618 and 0xFFFFFF to 0xFFFF.
WORD Rgb565(COLORREF colour) {
    BYTE red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    return static_cast<WORD>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}

void Recolour(WORD* pixels, size_t count, WORD from, WORD to) {
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i] == from)
            pixels[i] = to;
    }
}

// The caller owns the returned font and the source font is left alone. Null means there was no
// font to describe or the copy could not be made.
HFONT MonochromeCopy(HGDIOBJ font) {
    LOGFONTW log{};
    if (!font || !GetObjectW(font, sizeof log, &log))
        return nullptr;
    log.lfQuality = NONANTIALIASED_QUALITY;
    return CreateFontIndirectW(&log);
}

}  // namespace

void DrawTextOutlined(HDC dc, const WCHAR* text, RECT* rect, UINT format, COLORREF edge,
                      COLORREF colour, BOOL shadow) {
    SetBkMode(dc, TRANSPARENT);
    if (shadow) {
        SetTextColor(dc, ShadowColour(edge));
        DrawAt(dc, text, rect, format, 2, 2);
        DrawAt(dc, text, rect, format, 2, 1);
        DrawAt(dc, text, rect, format, 1, 2);
    }
    SetTextColor(dc, edge);
    DrawAt(dc, text, rect, format, -1, 0);
    DrawAt(dc, text, rect, format, 1, 0);
    DrawAt(dc, text, rect, format, 0, -1);
    DrawAt(dc, text, rect, format, 0, 1);
    SetTextColor(dc, colour);
    DrawAt(dc, text, rect, format, 0, 0);
}

void DrawTextOutlinedFast(HDC dc, const WCHAR* text, RECT* rect, UINT format, COLORREF edge,
                          COLORREF colour, BOOL shadow, int width, int count) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int fontHeight = metrics.tmHeight;
    // An 80-pixel font with count 8 and width 240 still takes the plain form; width 241 or count 9
    // goes on to the bitmap. Height 70 or less is plain whatever the other two are.
    if (fontHeight <= 70 || (count <= 8 && width <= 3 * fontHeight)) {
        DrawTextOutlined(dc, text, rect, format, edge, colour, shadow);
        return;
    }
    // A width below 1 means the caller has none, and the rect's own width is used.
    const int w = width >= 1 ? width : rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0)
        return;

    void* bits = nullptr;
    HBITMAP bitmap = CreateRgb565Dib(dc, w, h, &bits);
    if (!bitmap || !bits)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    // The picture is recoloured by exact pixel values and blitted with a colour key, so it must
    // hold only the key and the one ink colour: the caller's font is drawn without smoothing,
    // which would otherwise leave a fringe of ink mixed with the key around every glyph.
    HFONT plainFont = MonochromeCopy(GetCurrentObject(dc, OBJ_FONT));
    HGDIOBJ oldFont = SelectObject(memory, plainFont);
    RECT all{0, 0, w, h};
    HBRUSH key = CreateSolidBrush(kFastKey);
    FillRect(memory, &all, key);
    DeleteObject(key);

    WORD* pixels = static_cast<WORD*>(bits);
    const size_t pixelCount = static_cast<size_t>(w) * h;
    const COLORREF first = shadow ? ShadowColour(edge) : edge;
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, first);
    const WCHAR* drawn = text ? text : u"";
    // The bitmap holds a single line starting at its left edge and centred in height; format has
    // no part in this path.
    ExtTextOutW(memory, 0, (h - fontHeight) / 2, 0, nullptr, drawn,
                static_cast<UINT>(wcslen(drawn)), nullptr);
    // GDI may still be batching the text output, and Recolour touches the pixels directly, so the
    // drawing has to be finished first.
    GdiFlush();

    auto blitAt = [&](int dx, int dy) {
        TransparentBlt(dc, rect->left + dx, rect->top + dy, w, h, memory, 0, 0, w, h, kFastKey);
    };
    // With a shadow the ink starts in the shadow colour and turns into the edge colour here;
    // without one it was drawn in the edge colour from the start.
    if (shadow) {
        blitAt(2, 2);
        blitAt(2, 1);
        blitAt(1, 2);
        Recolour(pixels, pixelCount, Rgb565(ShadowColour(edge)), Rgb565(edge));
    }
    blitAt(-1, 0);
    blitAt(1, 0);
    blitAt(0, -1);
    blitAt(0, 1);
    Recolour(pixels, pixelCount, Rgb565(edge), Rgb565(colour));
    blitAt(0, 0);

    // A GDI object cannot be deleted properly while selected into a DC, so the old font and bitmap
    // go back in before theirs are deleted.
    SelectObject(memory, oldFont);
    DeleteObject(plainFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void SetConfiguredFont(const WCHAR* face, DWORD height, DWORD width, DWORD weight) {
    ConfiguredFont& font = Configured();
    font.face = face ? face : u"";
    font.height = height;
    font.width = width;
    font.weight = weight;
}

HFONT CreateFontFromSpec(HFONT* font, const WCHAR* request, int, int height, DWORD flags) {
    const ConfiguredFont& configured = Configured();
    LOGFONTW log = {};
    // Only "-1" takes the configured size and weight, and then flag 1 has no effect. A null
    // request uses the arguments: flags 5 gives weight 700 with underline.
    if (request && wcscmp(request, u"-1") == 0) {
        log.lfHeight = static_cast<LONG>(configured.height);
        log.lfWidth = static_cast<LONG>(configured.width);
        log.lfWeight = static_cast<LONG>(configured.weight);
    } else {
        log.lfHeight = height;
        log.lfWidth = 0;
        log.lfWeight = (flags & 1) ? 700 : 400;
    }
    log.lfItalic = (flags & 2) ? 1 : 0;
    log.lfUnderline = (flags & 4) ? 1 : 0;
    log.lfStrikeOut = (flags & 8) ? 1 : 0;
    log.lfCharSet = 1;  // DEFAULT_CHARSET
    // lfFaceName has 32 characters; copying at most 31 leaves the zeroed last one as the
    // terminator.
    size_t length = configured.face.size() < 31 ? configured.face.size() : 31;
    std::memcpy(log.lfFaceName, configured.face.data(), length * sizeof(WCHAR));
    HFONT made = CreateFontIndirectW(&log);
    // The same handle goes out both ways, so it must be deleted only once. On failure both are
    // null.
    if (font)
        *font = made;
    return made;
}
