// The recording drawing host of the display tests.
#include "test_fixtures/recording_host.h"

#include "engine/dic_display_setup.h"

#include <cstdio>
#include <string>

namespace dictest {

namespace {

// Stands in for the screen: the engine measures and draws through static callbacks, which reach
// the current RecordingHost through g_active. Measuring is plain multiplication by the host's
// public sizes, so a test can work out positions by hand and change the sizes before drawing. Draw
// callbacks append a DrawCall to calls, in the order the engine made them, and TextDraws turns the
// text and glyph entries into short strings to compare. The host must stay alive and active while
// an engine it was registered with may draw.
RecordingHost* g_active = nullptr;

// Makes text printable in a test failure: ASCII stays as it is and other units become hex, so é
// (U+00E9) gives <00E9>. It works by UTF-16 unit, so a character outside the basic plane shows as
// two groups.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "<%04X>", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

}  // namespace

RecordingHost::RecordingHost() : m_previous(g_active) {
    g_active = this;
}

// Restores the host that was active before, so nested hosts must go in reverse order of
// construction.
RecordingHost::~RecordingHost() {
    g_active = m_previous;
}

// Hands over plain functions and no pointer to this host, so the calls land in whichever host is
// active when the engine draws, not necessarily the one that registered.
void RecordingHost::Register(DicEngine* engine, bool withFit) const {
    DicSetTextCallbacks(engine, LineHeight, Width8, Width16, withFit ? Fit8 : nullptr,
                        withFit ? Fit16 : nullptr, Draw8, Draw16);
    DicSetGlyphCallbacks(engine, GlyphWidth, GlyphHeight, DrawGlyph);
    DicSetShapeCallbacks(engine, Fill, HLine, Invert);
}

std::vector<std::string> RecordingHost::TextDraws() const {
    std::vector<std::string> out;
    for (const DrawCall& call : calls) {
        // A text drawn at 20,16 reads "20,16:cat" and glyph 5 at the same place "20,16:#5". Fills,
        // lines and inversions are left out.
        const std::string at = std::to_string(call.x) + "," + std::to_string(call.y) + ":";
        if (call.kind == DrawCall::Text8 || call.kind == DrawCall::Text16)
            out.push_back(at + Narrow(call.text));
        else if (call.kind == DrawCall::Glyph)
            out.push_back(at + "#" + std::to_string(call.glyph));
    }
    return out;
}

std::uint32_t RecordingHost::LineHeight(std::uint32_t, std::uint32_t) {
    return static_cast<std::uint32_t>(g_active->lineHeight);
}

std::uint32_t RecordingHost::Width8(std::uint32_t, const char* text, std::int32_t length,
                                   std::uint32_t, std::uint32_t) {
    ++g_active->widthCalls;
    // A negative length means zero-terminated text: "abc" with -1 measures 30 at the default width
    // of 10.
    if (length < 0)
        length = static_cast<std::int32_t>(std::char_traits<char>::length(text));
    return static_cast<std::uint32_t>(length * g_active->charWidth);
}

std::uint32_t RecordingHost::Width16(std::uint32_t, const char16_t* text, std::int32_t length,
                                    std::uint32_t, std::uint32_t) {
    // Shares its counter with Width8, so widthCalls is the total of both. Clear does not reset it.
    ++g_active->widthCalls;
    if (length < 0)
        length = static_cast<std::int32_t>(std::char_traits<char16_t>::length(text));
    return static_cast<std::uint32_t>(length * g_active->charWidth);
}

std::uint32_t RecordingHost::Fit8(std::uint32_t, const char*, std::int32_t length,
                                  std::uint32_t maxWidth, std::uint32_t, std::uint32_t* count,
                                  std::uint32_t* width, std::uint32_t) {
    // Whole units only: a maxWidth of 35 at 10 pixels a unit fits 3, and the width given back is
    // 30, not 35. charWidth must not be 0 here. The fit does not add to widthCalls, so a test can
    // tell fitting from measuring.
    const auto fits = static_cast<std::int32_t>(maxWidth) / g_active->charWidth;
    const std::int32_t n = fits < length ? fits : length;
    *count = static_cast<std::uint32_t>(n);
    *width = static_cast<std::uint32_t>(n * g_active->charWidth);
    return 1;
}

std::uint32_t RecordingHost::Fit16(std::uint32_t font, const char16_t*, std::int32_t length,
                                   std::uint32_t maxWidth, std::uint32_t style,
                                   std::uint32_t* count, std::uint32_t* width,
                                   std::uint32_t zero) {
    // The text can be dropped because Fit8 works from the length alone.
    return Fit8(font, nullptr, length, maxWidth, style, count, width, zero);
}

std::uint32_t RecordingHost::Draw8(std::int32_t x, std::int32_t y, const char* text,
                                   std::int32_t length, std::uint32_t font, std::uint32_t color,
                                   std::uint32_t background, std::uint32_t style,
                                   std::uint32_t) {
    std::u16string s;
    // The cast through uint8_t keeps a byte such as 0xE9 as U+00E9; where char is signed, widening
    // it directly would give 0xFFE9.
    for (std::int32_t i = 0; i < length; ++i)
        s += static_cast<char16_t>(static_cast<std::uint8_t>(text[i]));
    g_active->calls.push_back({DrawCall::Text8, x, y, 0, 0, s, 0, font, color, background, style});
    return 1;
}

std::uint32_t RecordingHost::Draw16(std::int32_t x, std::int32_t y, const char16_t* text,
                                    std::int32_t length, std::uint32_t font, std::uint32_t color,
                                    std::uint32_t background, std::uint32_t style,
                                    std::uint32_t) {
    g_active->calls.push_back({DrawCall::Text16, x, y, 0, 0,
                               std::u16string(text, static_cast<std::size_t>(length)), 0, font,
                               color, background, style});
    return 1;
}

std::uint32_t RecordingHost::GlyphWidth(std::uint32_t, std::uint32_t glyph, std::uint32_t,
                                        std::uint32_t) {
    // Valid glyphs run from 0 to glyphCount - 1, 286 by default; the rest have no width, and
    // DrawGlyph refuses them too.
    return glyph < g_active->glyphCount ? static_cast<std::uint32_t>(g_active->glyphWidth) : 0;
}

std::uint32_t RecordingHost::GlyphHeight(std::uint32_t, std::uint32_t) {
    return static_cast<std::uint32_t>(g_active->glyphHeight);
}

std::uint32_t RecordingHost::DrawGlyph(std::int32_t x, std::int32_t y, std::uint32_t glyph,
                                       std::uint32_t font, std::uint32_t color,
                                       std::uint32_t background, std::uint32_t style,
                                       std::uint32_t) {
    // Returns 0 and records nothing, so a glyph out of range shows up as a missing entry in calls.
    if (glyph >= g_active->glyphCount)
        return 0;
    g_active->calls.push_back({DrawCall::Glyph, x, y, 0, 0, {}, glyph, font, color, background, style});
    return 1;
}

std::uint32_t RecordingHost::Fill(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom, std::uint32_t color, std::uint32_t) {
    g_active->calls.push_back({DrawCall::Fill, left, top, right, bottom, {}, 0, 0, color, 0, 0});
    return 1;
}

std::uint32_t RecordingHost::HLine(std::int32_t y, std::int32_t x1, std::int32_t x2,
                                   std::uint32_t color, std::uint32_t) {
    // The callback takes y first, but the record keeps the usual x, y, x2, y2 order, with y in
    // both places.
    g_active->calls.push_back({DrawCall::HLine, x1, y, x2, y, {}, 0, 0, color, 0, 0});
    return 1;
}

std::uint32_t RecordingHost::Invert(std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom, std::uint32_t color, std::uint32_t) {
    g_active->calls.push_back({DrawCall::Invert, left, top, right, bottom, {}, 0, 0, color, 0, 0});
    return 1;
}

}  // namespace dictest
