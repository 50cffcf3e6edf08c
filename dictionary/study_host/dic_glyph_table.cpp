// Glyph table and its substitute plan.
#include "study_host/dic_glyph_table.h"

#include "engine/dic_symbols.h"

namespace {

// Turns a glyph number into something that can be drawn without the symbol font.
// DicGlyphFontCharacter looks the number up in kRanges, and DicGlyphText decides by the character
// found: one outside the private-use area is used as it is, a private one is replaced by the text
// DicSymbolText gives, and 0 gives an empty string. The ranges run in order from 0 to 286 without
// gaps or overlaps, so a number has at most one match; keep that when editing the table.
struct GlyphRange {
    std::uint16_t first;  // glyph numbers first..last
    std::uint16_t last;
    char16_t character;   // of the first; the others follow it; 0 for none
};

// The symbol font's characters, in glyph order.
constexpr GlyphRange kRanges[] = {
    {0, 5, 0xE000},     {6, 7, 0x00C5},     {8, 10, 0xE006},    {11, 11, 0x0101},
    {12, 14, 0xE009},   {15, 15, 0},        {16, 36, 0xE00C},   {37, 37, 0x010C},
    {38, 38, 0x0107},   {39, 39, 0x1E08},   {40, 48, 0xE021},   {49, 49, 0x0113},
    {50, 52, 0xE02A},   {53, 53, 0x011B},   {54, 64, 0xE02D},   {65, 65, 0x0124},
    {66, 74, 0xE038},   {75, 75, 0},        {76, 83, 0xE041},   {84, 84, 0x0139},
    {85, 87, 0xE049},   {88, 88, 0x0144},   {89, 96, 0xE04C},   {97, 97, 0x014D},
    {98, 100, 0xE054},  {101, 101, 0},      {102, 118, 0xE057}, {119, 119, 0x0154},
    {120, 120, 0x0159}, {121, 121, 0xE068}, {122, 122, 0x015A}, {123, 123, 0x0161},
    {124, 128, 0xE069}, {129, 129, 0},      {130, 132, 0xE06E}, {133, 133, 0},
    {134, 135, 0xE071}, {136, 137, 0},      {138, 140, 0xE073}, {141, 142, 0x1E82},
    {143, 143, 0xE076}, {144, 144, 0x00DD}, {145, 145, 0x1EF2}, {146, 147, 0xE077},
    {148, 148, 0x0179}, {149, 150, 0xE079}, {151, 160, 0},      {161, 170, 0x2070},
    {171, 175, 0x246F}, {176, 203, 0xE08B}, {204, 204, 0xE0AF}, {205, 207, 0xE0AC},
    {208, 218, 0xE080}, {219, 219, 0x2020}, {220, 221, 0x02C6}, {222, 222, 0x02D8},
    {223, 223, 0x02DA}, {224, 224, 0x02DC}, {225, 228, 0},      {229, 229, 0x00B7},
    {230, 232, 0},      {233, 233, 0x2014}, {234, 238, 0},      {239, 239, 0x0252},
    {240, 240, 0x025C}, {241, 245, 0xE0B1}, {246, 246, 0x1E0D}, {247, 247, 0x1E2D},
    {248, 248, 0x1E63}, {249, 249, 0x1E6D}, {250, 250, 0x1E93}, {251, 251, 0x010D},
    {252, 252, 0x0142}, {253, 253, 0x016F}, {254, 254, 0x2082}, {255, 255, 0x00E5},
    {256, 257, 0x2080}, {258, 264, 0x2083}, {265, 265, 0x0148}, {266, 266, 0x015F},
    {267, 267, 0x0397}, {268, 268, 0x2013}, {269, 269, 0x207B}, {270, 270, 0x2207},
    {271, 271, 0x25AB}, {272, 272, 0x2610}, {273, 273, 0x2666}, {274, 275, 0x266E},
    {276, 277, 0x2713}, {278, 278, 0x2718}, {279, 280, 0x301A}, {281, 283, 0xE0B6},
    {284, 284, 0xA052}, {285, 285, 0xA084}, {286, 286, 0xF844},
};

// Both bounds belong to the area: glyph 286 has 0xF844 and counts as private, while glyph 285 has
// 0xA084 and does not.
bool IsPrivateUse(char16_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

}  // namespace

char16_t DicGlyphFontCharacter(std::uint32_t glyph) {
    // A range stands for consecutive characters, so the offset within it is added to its first
    // character: glyph 7 lies in 6..7 and gives 0x00C5 + 1 = 0x00C6. A range with character 0
    // gives 0 for its whole length, with no offset added.
    for (const GlyphRange& range : kRanges) {
        if (glyph >= range.first && glyph <= range.last)
            return range.character == 0 ? 0
                                        : static_cast<char16_t>(range.character + (glyph - range.first));
    }
    return 0;
}

DicGlyphShown DicGlyphText(std::uint32_t glyph, std::u16string* text) {
    // Cleared first, so that each return of Nothing leaves an empty string; text must not be null.
    text->clear();
    if (glyph >= kDicGlyphCount)
        return DicGlyphShown::Nothing;
    const char16_t c = DicGlyphFontCharacter(glyph);
    if (c == 0)
        return DicGlyphShown::Nothing;
    if (!IsPrivateUse(c)) {
        text->push_back(c);
        return DicGlyphShown::Character;
    }
    char16_t symbol[kDicSymbolTextCapacity] = {};
    const std::uint32_t length = DicSymbolText(glyph, symbol, 0, 1, 1);
    if (length == 0)
        return DicGlyphShown::Nothing;
    text->assign(symbol, length);
    return DicGlyphShown::Substitute;
}
