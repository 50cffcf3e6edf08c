// The thin wrappers through which the layout and the drawing reach the host's callbacks: they
// trim trailing CR and LF, skip absent callbacks, fit text by measuring when the host has no
// fit callback, and place right-to-left pieces (negative widths) at their left end.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

struct DicFit {
    std::uint32_t count;  // units that fit
    std::uint32_t width;  // their width
};

std::uint32_t DicLineHeightOf(const DicDisplay* display, std::uint32_t font);
std::uint32_t DicGlyphHeightOf(const DicDisplay* display, std::uint32_t font);
std::uint32_t DicGlyphWidthOf(const DicDisplay* display, std::uint32_t font, std::uint32_t glyph,
                              std::uint32_t style);

// Width of a text; a length below 0 means up to its terminator; 0 gives 0.
std::uint32_t DicTextWidth8(const DicDisplay* display, std::uint32_t font, const char* text,
                            std::int32_t length, std::uint32_t style);
std::uint32_t DicTextWidth16(const DicDisplay* display, std::uint32_t font, const char16_t* text,
                             std::int32_t length, std::uint32_t style);

// How much of a text fits into maxWidth.
DicFit DicFitText8(const DicDisplay* display, std::uint32_t font, const char* text,
                   std::uint32_t length, std::uint32_t maxWidth, std::uint32_t style);
DicFit DicFitText16(const DicDisplay* display, std::uint32_t font, const char16_t* text,
                    std::uint32_t length, std::uint32_t maxWidth, std::uint32_t style);

// Draws a text whose signed width was measured: at x + width when width is negative. A single
// UTF-16 bracket drawn right to left is drawn as its mirror partner.
void DicDrawText8At(const DicDisplay* display, std::int32_t x, std::int32_t y, std::int32_t width,
                    const char* text, std::int32_t length, std::uint32_t font, std::uint32_t color,
                    std::uint32_t background, std::uint32_t style);
void DicDrawText16At(const DicDisplay* display, std::int32_t x, std::int32_t y,
                     std::int32_t width, const char16_t* text, std::int32_t length,
                     std::uint32_t font, std::uint32_t color, std::uint32_t background,
                     std::uint32_t style);
void DicDrawGlyphAt(const DicDisplay* display, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::uint32_t glyph, std::uint32_t font, std::uint32_t color,
                    std::uint32_t background, std::uint32_t style);

void DicFillArea(const DicDisplay* display, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::uint32_t color);
void DicHorizontalLine(const DicDisplay* display, std::int32_t y, std::int32_t x1,
                       std::int32_t x2, std::uint32_t color);
void DicInvertArea(const DicDisplay* display, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2, std::uint32_t color);

// Which callback groups are registered: bit 1 the shapes (fill, line, and invert unless the
// selection style is 0), bit 2 measuring and drawing for the display's text kind.
inline constexpr std::uint32_t kDicNeedShapes = 1;
inline constexpr std::uint32_t kDicNeedText = 2;
int DicCallbacksPresent(const DicDisplay* display, std::uint32_t mask);
// Measuring only (the layout's need).
int DicMeasuringPresent(const DicDisplay* display);
