// Text in a DC's font: the face and pixel size a LOGFONT resolves to, its TEXTMETRIC, the
// glyph and advance of each UTF-16 unit (with fallback faces for characters the face lacks),
// and drawing a run of laid-out glyphs onto a surface in one colour.
#pragma once

#include "device_context.h"
#include "glyph_cache.h"
#include "region_data.h"

#include <string_view>
#include <vector>

namespace nemar::gdi {

struct TextFont {
    SizedFace primary;
    TEXTMETRICW metrics{};
    bool underline = false;
    bool strikeOut = false;
    std::u16string faceName;  // what GetTextFace reports
};

// The font a LOGFONT stands for with the current catalogue. Without any installed font the
// metrics still describe a plausible font and text draws nothing.
TextFont ResolveFont(const LOGFONTW& font);
// The font selected into a DC.
TextFont DcFont(const DeviceContext& dc);

struct LaidOutChar {
    const Glyph* glyph = nullptr;  // null for the second unit of a surrogate pair, controls
    int advance = 0;
};

// One entry per UTF-16 unit of `text`.
std::vector<LaidOutChar> LayOut(const TextFont& font, std::u16string_view text);
int TotalAdvance(const std::vector<LaidOutChar>& chars);

// Draws glyphs with their pens starting at `x` on the baseline `baseline` (device
// coordinates), in `color`, inside `clip` (device coordinates). `advances` (optional) replaces
// the glyphs' own advances. Underline and strike-out follow the font.
void DrawGlyphRun(Surface& target, const RegionData& clip, const TextFont& font,
                  const std::vector<LaidOutChar>& chars, const int* advances, int x, int baseline,
                  COLORREF color);

}  // namespace nemar::gdi
