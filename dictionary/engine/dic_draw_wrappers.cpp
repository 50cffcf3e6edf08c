// Callback wrappers of the layout and the drawing.
#include "engine/dic_draw_wrappers.h"

#include "engine/dic_cluster_length.h"
#include "engine/dic_text_codes.h"

namespace {

// Stands between the layout and drawing code and the host callbacks, adding the rules the callers
// rely on. A missing callback measures as 0 or draws nothing, and line ends at the tail of a text
// are cut before it is measured or drawn. Signed widths become left edges, so callers can pass the
// pen position in either direction. Fitting uses the host's own callback when there is one and
// otherwise measures growing prefixes. A negative length given to the width functions means
// terminated text, counted up to 65535 units.
template <typename Char>
std::int32_t TerminatedLength(const Char* text) {
    std::int32_t length = 0;
    while (text[length] != 0 && length < 0xFFFF)
        ++length;
    return length;
}

// Removes only trailing CR and LF, so a text made up of line ends becomes length 0. Zero and
// negative lengths come back unchanged.
template <typename Char>
std::int32_t TrimLineEnds(const Char* text, std::int32_t length) {
    while (length > 0 && (text[length - 1] == Char('\r') || text[length - 1] == Char('\n')))
        --length;
    return length;
}

// Host x and y travel as 16-bit values.
std::int32_t To16(std::int32_t value) {
    // Values outside -32768..32767 wrap: 40000 becomes -25536. Text and glyph positions pass
    // through here, while rectangles and lines keep their 32-bit coordinates.
    return static_cast<std::int16_t>(value);
}

// Finds the longest prefix of whole characters no wider than maxWidth. Each prefix is measured
// from the start instead of adding up single widths. With characters 10 wide, length 5 and
// maxWidth 35, it accepts 10, 20 and 30, stops at 40 and returns {3, 30}.
template <typename Char, typename Measure, typename NextUnits>
DicFit FitByMeasuring(const Char* text, std::uint32_t length, std::uint32_t maxWidth,
                      Measure measure, NextUnits nextUnits) {
    static const Char kA[2] = {Char('A'), 0};
    const std::uint32_t a = measure(kA, 1);
    // Shortcut for text that probably fits, judged by the width of an A: with A 10 wide and
    // maxWidth 100, up to 10 units are measured in one call. A zero width skips it, which also
    // avoids the division. A result equal to maxWidth goes on to the loop, which accepts it.
    if (a != 0 && length <= maxWidth / a) {
        const std::uint32_t whole = measure(text, static_cast<std::int32_t>(length));
        if (whole < maxWidth)
            return {length, whole};
    }
    DicFit fit{0, 0};
    std::uint32_t prefix = 0;
    while (prefix < length) {
        if (text[prefix] == Char('\n')) {
            ++fit.count;  // the LF is taken along but adds no width
            break;
        }
        const std::uint32_t next = prefix + nextUnits(text + prefix, length - prefix);
        // A character that would reach past the length is left out whole, never split.
        if (next > length)
            break;
        const std::uint32_t width = measure(text, static_cast<std::int32_t>(next));
        if (width > maxWidth)
            break;
        prefix = next;
        fit = {prefix, width};
    }
    return fit;
}

}  // namespace

// Without the callback the height is 0; DicMeasuringPresent lets a caller rule that out
// beforehand.
std::uint32_t DicLineHeightOf(const DicDisplay* display, std::uint32_t font) {
    return display->callbacks.lineHeight ? display->callbacks.lineHeight(font, 0) : 0;
}

std::uint32_t DicGlyphHeightOf(const DicDisplay* display, std::uint32_t font) {
    return display->callbacks.glyphHeight ? display->callbacks.glyphHeight(font, 0) : 0;
}

std::uint32_t DicGlyphWidthOf(const DicDisplay* display, std::uint32_t font, std::uint32_t glyph,
                              std::uint32_t style) {
    return display->callbacks.glyphWidth ? display->callbacks.glyphWidth(font, glyph, style, 0)
                                         : 0;
}

std::uint32_t DicTextWidth8(const DicDisplay* display, std::uint32_t font, const char* text,
                            std::int32_t length, std::uint32_t style) {
    if (display->callbacks.textWidth8 == nullptr || length == 0 || text == nullptr)
        return 0;
    // The terminator is searched only for a negative length; a positive length is taken as given,
    // so such text needs no terminator.
    if (length < 0)
        length = TerminatedLength(text);
    return display->callbacks.textWidth8(font, text, TrimLineEnds(text, length), style, 0);
}

std::uint32_t DicTextWidth16(const DicDisplay* display, std::uint32_t font, const char16_t* text,
                             std::int32_t length, std::uint32_t style) {
    if (display->callbacks.textWidth16 == nullptr || length == 0 || text == nullptr)
        return 0;
    // Same length rule as for 8-bit text, counted in UTF-16 units.
    if (length < 0)
        length = TerminatedLength(text);
    return display->callbacks.textWidth16(font, text, TrimLineEnds(text, length), style, 0);
}

DicFit DicFitText8(const DicDisplay* display, std::uint32_t font, const char* text,
                   std::uint32_t length, std::uint32_t maxWidth, std::uint32_t style) {
    if (length == 0)
        return {0, 0};
    if (display->callbacks.fitText8 != nullptr) {
        // Starts at zero, so a callback that writes nothing reports that nothing fits.
        DicFit fit{0, 0};
        display->callbacks.fitText8(font, text, static_cast<std::int32_t>(length), maxWidth, style,
                                    &fit.count, &fit.width, 0);
        // The host's count is held to the length passed in, so a caller moving on by it stays
        // inside its text.
        if (fit.count > length)
            fit.count = length;
        return fit;
    }
    // Fallback by measuring. If the width callback is missing too, each width is 0 and the text
    // counts as fitting up to its first LF.
    const bool dbcs = display->dbcs != 0;
    return FitByMeasuring(
        text, length, maxWidth,
        [&](const char* t, std::int32_t n) { return DicTextWidth8(display, font, t, n, style); },
        [&](const char* t, std::uint32_t left) -> std::uint32_t {
            // A byte above 128 takes its trail byte along only if two bytes are left; a lone lead
            // byte at the end counts as one.
            return (dbcs && static_cast<std::uint8_t>(t[0]) > 128 && left >= 2) ? 2 : 1;
        });
}

DicFit DicFitText16(const DicDisplay* display, std::uint32_t font, const char16_t* text,
                    std::uint32_t length, std::uint32_t maxWidth, std::uint32_t style) {
    if (length == 0)
        return {0, 0};
    if (display->callbacks.fitText16 != nullptr) {
        DicFit fit{0, 0};
        display->callbacks.fitText16(font, text, static_cast<std::int32_t>(length), maxWidth,
                                     style, &fit.count, &fit.width, 0);
        if (fit.count > length)
            fit.count = length;
        return fit;
    }
    return FitByMeasuring(
        text, length, maxWidth,
        [&](const char16_t* t, std::int32_t n) {
            return DicTextWidth16(display, font, t, n, style);
        },
        [&](const char16_t* t, std::uint32_t left) -> std::uint32_t {
            std::uint32_t units = display->clusters ? DicClusterLength(display->clusters, t) : 1;
            // At least one unit keeps the prefix loop moving, and the limit below keeps a cluster
            // inside the remaining text.
            if (units == 0)
                units = 1;
            return units > left ? left : units;
        });
}

void DicDrawText8At(const DicDisplay* display, std::int32_t x, std::int32_t y, std::int32_t width,
                    const char* text, std::int32_t length, std::uint32_t font, std::uint32_t color,
                    std::uint32_t background, std::uint32_t style) {
    if (display->callbacks.drawText8 == nullptr || length == 0)
        return;
    length = TrimLineEnds(text, length);
    if (length < 1)
        return;
    // With a negative width x is the right edge: x 100 and width -30 draw from 70.
    display->callbacks.drawText8(To16(width < 0 ? x + width : x), To16(y), text, length, font,
                                 color, background, style, 0);
}

void DicDrawText16At(const DicDisplay* display, std::int32_t x, std::int32_t y,
                     std::int32_t width, const char16_t* text, std::int32_t length,
                     std::uint32_t font, std::uint32_t color, std::uint32_t background,
                     std::uint32_t style) {
    if (display->callbacks.drawText16 == nullptr || length == 0)
        return;
    length = TrimLineEnds(text, length);
    if (length < 1)
        return;
    // Holds the replacement character with its terminator. It is local, so the pointer handed to
    // the callback is good only during that call.
    char16_t mirrored[2] = {text[0], 0};
    // Only a single unit drawn leftwards is mirrored: a bracket is replaced by its partner, other
    // characters stay as they are. Longer stretches go to the host unchanged.
    if (length == 1 && width < 0) {
        std::uint16_t partner = 0;
        std::uint32_t opening = 0;
        if (DicBracketPartnerW(text[0], &partner, &opening))
            mirrored[0] = partner;
        text = mirrored;
    }
    display->callbacks.drawText16(To16(width < 0 ? x + width : x), To16(y), text, length, font,
                                  color, background, style, 0);
}

void DicDrawGlyphAt(const DicDisplay* display, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::uint32_t glyph, std::uint32_t font, std::uint32_t color,
                    std::uint32_t background, std::uint32_t style) {
    if (display->callbacks.drawGlyph == nullptr)
        return;
    display->callbacks.drawGlyph(To16(width < 0 ? x + width : x), To16(y), glyph, font, color,
                                 background, style, 0);
}

void DicFillArea(const DicDisplay* display, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::uint32_t color) {
    if (display->callbacks.fillRect == nullptr)
        return;
    // Callers may give the x edges in either order, but y1 is passed on as the top without
    // sorting.
    display->callbacks.fillRect(x1 < x2 ? x1 : x2, y1, x1 < x2 ? x2 : x1, y2, color, 0);
}

void DicHorizontalLine(const DicDisplay* display, std::int32_t y, std::int32_t x1,
                       std::int32_t x2, std::uint32_t color) {
    if (display->callbacks.hLine != nullptr)
        display->callbacks.hLine(y, x1, x2, color, 0);
}

void DicInvertArea(const DicDisplay* display, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, std::uint32_t color) {
    // An empty area is dropped, so a selected part of zero width makes no call. Unlike the fill,
    // both axes are sorted, which lets leftward runs pass their edges as computed.
    if (display->callbacks.invertRect == nullptr || x1 == x2 || y1 == y2)
        return;
    display->callbacks.invertRect(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1,
                                  y1 < y2 ? y2 : y1, color, 0);
}

// The width callback needed depends on the text's encoding. The fitting callbacks are not
// required, since DicFitText8 and DicFitText16 can measure instead.
int DicMeasuringPresent(const DicDisplay* display) {
    const DicDisplayCallbacks& c = display->callbacks;
    if (c.lineHeight == nullptr || c.glyphWidth == nullptr || c.glyphHeight == nullptr)
        return 0;
    return display->utf16 ? c.textWidth16 != nullptr : c.textWidth8 != nullptr;
}

// Checks the groups named in the mask; a mask with neither bit gives 1. The invert callback is
// required only for a selection style other than 0, and the text group includes all measuring
// callbacks.
int DicCallbacksPresent(const DicDisplay* display, std::uint32_t mask) {
    const DicDisplayCallbacks& c = display->callbacks;
    if (mask & kDicNeedShapes) {
        if (c.fillRect == nullptr || c.hLine == nullptr)
            return 0;
        if (display->selectionStyle != 0 && c.invertRect == nullptr)
            return 0;
    }
    if (mask & kDicNeedText) {
        if (!DicMeasuringPresent(display) || c.drawGlyph == nullptr)
            return 0;
        if (display->utf16 ? c.drawText16 == nullptr : c.drawText8 == nullptr)
            return 0;
    }
    return 1;
}
