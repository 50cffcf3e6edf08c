// The study player's glyph table: the engine's glyph numbers 0 to 286 (symbol codes below 915
// in entry text) and the characters that show them. The dictionary's own symbol font puts most
// of them in the private-use area; that font is not shipped, so each glyph is shown by its
// Unicode character where it has one outside that area, else by its symbol's text (an
// accented letter by its base letter, a label by its bracketed text), else not at all.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kDicGlyphCount = 287;

// The character of the symbol font for a glyph (0 for the glyphs without one, and for numbers
// above 286).
char16_t DicGlyphFontCharacter(std::uint32_t glyph);

// How a glyph is shown without the symbol font.
enum class DicGlyphShown {
    Character,   // by its own Unicode character
    Substitute,  // by its symbol's text
    Nothing,     // an empty string
};

// The text drawn for a glyph and how it was chosen. Numbers above 286 give Nothing.
DicGlyphShown DicGlyphText(std::uint32_t glyph, std::u16string* text);
