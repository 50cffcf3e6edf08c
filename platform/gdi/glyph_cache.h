// Glyphs rendered by FreeType at a pixel size, kept for reuse: coverage bitmaps (0..255 per
// pixel, or 0/255 for fonts drawn without anti-aliasing), their placement and advance, and the
// vertical metrics of a face at a size. Bold and italic are synthesised when the face has no
// such style of its own.
#pragma once

#include "font_catalog.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace nemar::gdi {

enum GlyphFlags : std::uint8_t {
    kGlyphSynthBold = 1,
    kGlyphSynthItalic = 2,
    kGlyphMonochrome = 4,
};

// A face at a pixel size, drawn with some synthesised style.
struct SizedFace {
    int face = -1;
    int ppemX = 0;
    int ppemY = 0;
    std::uint8_t flags = 0;
    auto Key() const { return std::make_tuple(face, ppemX, ppemY, flags); }
};

struct Glyph {
    int left = 0;     // from the pen position to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    int advance = 0;  // whole pixels
    std::vector<std::uint8_t> coverage;
};

struct FaceMetrics {
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
    int maxWidth = 0;
};

class GlyphCache {
public:
    explicit GlyphCache(FontCatalog& catalog) : m_catalog(catalog) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph of a character (by code point), or null when the face cannot render it.
    const Glyph* Get(const SizedFace& face, char32_t codePoint);
    FaceMetrics Metrics(const SizedFace& face);

    // The cache of the current font catalogue.
    static GlyphCache& Current();

private:
    FT_Face Activate(const SizedFace& face);

    FontCatalog& m_catalog;
    std::map<std::tuple<int, int, int>, FT_Size> m_sizes;
    std::map<std::tuple<int, int, int, std::uint8_t, char32_t>, std::unique_ptr<Glyph>> m_glyphs;
};

}  // namespace nemar::gdi
