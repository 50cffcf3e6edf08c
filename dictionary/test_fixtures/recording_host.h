// A drawing host for the display tests: a fixed-width measurer (every text unit is charWidth
// pixels wide, glyphs glyphWidth, lines lineHeight high) that records every draw call, so a
// test can compare what the engine drew with the sequence it expects. One RecordingHost is
// active at a time (the engine's callbacks are plain functions); constructing one makes it the
// active host.
#pragma once

#include "engine/dic_engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dictest {

struct DrawCall {
    enum Kind { Text8, Text16, Glyph, Fill, HLine, Invert };
    Kind kind;
    std::int32_t x;
    std::int32_t y;
    std::int32_t x2;  // shapes: right (or line end)
    std::int32_t y2;  // shapes: bottom
    std::u16string text;
    std::uint32_t glyph;
    std::uint32_t font;
    std::uint32_t color;
    std::uint32_t background;
    std::uint32_t style;
};

class RecordingHost {
public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // Registers the callbacks with the engine's display; withFit also gives the fit callbacks
    // (otherwise the engine fits by measuring).
    void Register(DicEngine* engine, bool withFit = false) const;

    std::int32_t charWidth = 10;
    std::int32_t lineHeight = 16;
    std::int32_t glyphWidth = 12;
    std::int32_t glyphHeight = 14;
    std::uint32_t glyphCount = 287;

    std::vector<DrawCall> calls;
    std::uint64_t widthCalls = 0;
    void Clear() { calls.clear(); }

    // The text draws only, as "x,y:text" (glyphs as "x,y:#n"), in call order.
    std::vector<std::string> TextDraws() const;

private:
    static std::uint32_t LineHeight(std::uint32_t font, std::uint32_t zero);
    static std::uint32_t Width8(std::uint32_t font, const char* text, std::int32_t length,
                                std::uint32_t style, std::uint32_t zero);
    static std::uint32_t Width16(std::uint32_t font, const char16_t* text, std::int32_t length,
                                 std::uint32_t style, std::uint32_t zero);
    static std::uint32_t Fit8(std::uint32_t font, const char* text, std::int32_t length,
                              std::uint32_t maxWidth, std::uint32_t style, std::uint32_t* count,
                              std::uint32_t* width, std::uint32_t zero);
    static std::uint32_t Fit16(std::uint32_t font, const char16_t* text, std::int32_t length,
                               std::uint32_t maxWidth, std::uint32_t style, std::uint32_t* count,
                               std::uint32_t* width, std::uint32_t zero);
    static std::uint32_t Draw8(std::int32_t x, std::int32_t y, const char* text,
                               std::int32_t length, std::uint32_t font, std::uint32_t color,
                               std::uint32_t background, std::uint32_t style, std::uint32_t zero);
    static std::uint32_t Draw16(std::int32_t x, std::int32_t y, const char16_t* text,
                                std::int32_t length, std::uint32_t font, std::uint32_t color,
                                std::uint32_t background, std::uint32_t style, std::uint32_t zero);
    static std::uint32_t GlyphWidth(std::uint32_t font, std::uint32_t glyph, std::uint32_t style,
                                    std::uint32_t zero);
    static std::uint32_t GlyphHeight(std::uint32_t font, std::uint32_t zero);
    static std::uint32_t DrawGlyph(std::int32_t x, std::int32_t y, std::uint32_t glyph,
                                   std::uint32_t font, std::uint32_t color,
                                   std::uint32_t background, std::uint32_t style,
                                   std::uint32_t zero);
    static std::uint32_t Fill(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom, std::uint32_t color, std::uint32_t zero);
    static std::uint32_t HLine(std::int32_t y, std::int32_t x1, std::int32_t x2,
                               std::uint32_t color, std::uint32_t zero);
    static std::uint32_t Invert(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom, std::uint32_t color, std::uint32_t zero);

    RecordingHost* m_previous = nullptr;
};

}  // namespace dictest
