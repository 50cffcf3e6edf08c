// The study player's drawing callbacks for the dictionary engine: measuring and drawing text,
// glyphs and shapes with GDI into the result window, with the window's eight style fonts
// (bits 1 bold, 2 italic, 4 underline of the engine's style form the font index), code page
// 949 text converted to UTF-16 first, and the glyph table of study_host/dic_glyph_table.h.
#pragma once

#include "engine/dic_engine.h"

#include <windows.h>

// The result window the callbacks draw into: its drawing DC when it has one (a memory DC during
// a paint), else the window's DC taken with GetDC for each call; and its style fonts (font 0
// is the window's current font; a null font measures 10 x 10).
struct DicDrawTarget {
    HWND window;
    HDC drawingDc;
    HFONT styleFonts[8];
};

// Makes target the one the callbacks use (null: none; text then measures 10 x 10).
void DicSetDrawTarget(DicDrawTarget* target);

// Registers the thirteen callbacks with the engine's display.
void DicRegisterHostDrawing(DicEngine* engine);

// The face the dictionary fonts use: "LexoraFnt3" when it is installed, else the first
// installed of the faces that cover the dictionaries' scripts, else "LexoraFnt3" (GDI then
// draws every character from a face that has it).
const WCHAR* DicDictionaryFace();

// A dictionary font of a character height (height > 0), weight, italic and underline bytes.
HFONT CreateDictionaryFont(int height, int weight, BYTE italic, BYTE underline);

// The thirteen callbacks, for a host that registers them itself.
namespace dichost {
std::uint32_t LineHeight(std::uint32_t font, std::uint32_t zero);
std::uint32_t TextWidth8(std::uint32_t font, const char* text, std::int32_t length,
                         std::uint32_t style, std::uint32_t zero);
std::uint32_t TextWidth16(std::uint32_t font, const char16_t* text, std::int32_t length,
                          std::uint32_t style, std::uint32_t zero);
std::uint32_t FitText8(std::uint32_t font, const char* text, std::int32_t length,
                       std::uint32_t maxWidth, std::uint32_t style, std::uint32_t* count,
                       std::uint32_t* width, std::uint32_t zero);
std::uint32_t FitText16(std::uint32_t font, const char16_t* text, std::int32_t length,
                        std::uint32_t maxWidth, std::uint32_t style, std::uint32_t* count,
                        std::uint32_t* width, std::uint32_t zero);
std::uint32_t DrawText8(std::int32_t x, std::int32_t y, const char* text, std::int32_t length,
                        std::uint32_t font, std::uint32_t color, std::uint32_t background,
                        std::uint32_t style, std::uint32_t zero);
std::uint32_t DrawText16(std::int32_t x, std::int32_t y, const char16_t* text,
                         std::int32_t length, std::uint32_t font, std::uint32_t color,
                         std::uint32_t background, std::uint32_t style, std::uint32_t zero);
std::uint32_t GlyphWidth(std::uint32_t font, std::uint32_t glyph, std::uint32_t style,
                         std::uint32_t zero);
std::uint32_t GlyphHeight(std::uint32_t font, std::uint32_t zero);
std::uint32_t DrawGlyph(std::int32_t x, std::int32_t y, std::uint32_t glyph, std::uint32_t font,
                        std::uint32_t color, std::uint32_t background, std::uint32_t style,
                        std::uint32_t zero);
std::uint32_t FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom, std::uint32_t color, std::uint32_t zero);
std::uint32_t HLine(std::int32_t y, std::int32_t x1, std::int32_t x2, std::uint32_t color,
                    std::uint32_t zero);
std::uint32_t InvertRect(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::uint32_t color, std::uint32_t zero);
}  // namespace dichost
