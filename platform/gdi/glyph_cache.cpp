// Rendered glyphs and face metrics by size (see glyph_cache.h).
#include "glyph_cache.h"

#include <nemar/trace.h>

#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

// Renders characters to coverage bitmaps and scales face metrics to pixels, both through FreeType.
// Get answers from its map when it can; otherwise it has Activate select the pixel size, then
// loads, styles and renders the glyph and stores a copy. Metrics goes through Activate too but
// computes its result anew on each call. The active size and the transform are state of the shared
// FT_Face, so each use has to set the size first and leave no transform behind.
NEMAR_TRACE_CHANNEL(gdi);

namespace nemar::gdi {

namespace {

// Glyphs kept before the cache starts over: a few screens of CJK text at several sizes.
constexpr std::size_t kMaxCachedGlyphs = 20000;

// The slant of a synthesised italic: about 12 degrees, as the device's italic faces lean.
constexpr FT_Fixed kItalicShear = 0x3600;

// Font units to whole pixels, rounded to nearest: 1900 units at 16 ppem with 2048 units per em are
// 14.84, so 15.
int Scale(long units, int ppem, int unitsPerEm) {
    return static_cast<int>(std::lround(static_cast<double>(units) * ppem / unitsPerEm));
}

}  // namespace

GlyphCache& GlyphCache::Current() {
    return FontCatalog::Current().Glyphs();
}

// The FT_Size objects in `m_sizes` are not released here; FreeType frees them with their face, so
// the map's entries are good only while that face stays open.
GlyphCache::~GlyphCache() = default;

FT_Face GlyphCache::Activate(const SizedFace& sized) {
    FT_Face face = m_catalog.Face(sized.face);
    if (!face)
        return nullptr;
    // The style flags are left out of the key because bold and slant are applied per glyph, so all
    // styles share one FT_Size.
    auto key = std::make_tuple(sized.face, sized.ppemX, sized.ppemY);
    auto found = m_sizes.find(key);
    if (found != m_sizes.end()) {
        FT_Activate_Size(found->second);
        return face;
    }
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0)
        return nullptr;
    // FT_Set_Pixel_Sizes acts on the active size, so without this step it would alter the size
    // activated before.
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(sized.ppemX),
                           static_cast<FT_UInt>(sized.ppemY)) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    m_sizes.emplace(key, size);
    return face;
}

const Glyph* GlyphCache::Get(const SizedFace& sized, char32_t codePoint) {
    auto key = std::make_tuple(sized.face, sized.ppemX, sized.ppemY, sized.flags, codePoint);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return found->second.get();
    FT_Face face = Activate(sized);
    if (!face)
        return nullptr;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 means the face lacks the character. The null is not stored, so the next request
    // looks it up again.
    if (index == 0 && codePoint != 0)
        return nullptr;
    bool mono = sized.flags & kGlyphMonochrome;
    if (sized.flags & kGlyphSynthItalic) {
        // In 16.16 fixed point 0x3600 is about 0.21, so a point 10 pixels above the baseline moves
        // about 2 pixels right.
        FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
        FT_Set_Transform(face, &shear, nullptr);
    }
    FT_Error error = FT_Load_Glyph(face, index, mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    // Reset before the error check, so a failed load cannot leave later glyphs of this face
    // slanted.
    FT_Set_Transform(face, nullptr, nullptr);
    if (error != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // Works on the loaded outline, so it must come before rendering; it also widens the advance
    // read below.
    if (sized.flags & kGlyphSynthBold)
        FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;

    auto glyph = std::make_unique<Glyph>();
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    // The advance is in 64ths of a pixel; adding 32 rounds it: 600 becomes 632 >> 6 = 9.
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
    for (int y = 0; y < glyph->height; ++y) {
        // Rows are `pitch` bytes apart in FreeType's bitmap, which may include padding, but are
        // packed to `width` in `coverage`.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        std::uint8_t* out = glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width;
        for (int x = 0; x < glyph->width; ++x) {
            // Monochrome rows hold eight pixels a byte, leftmost in the top bit: x = 10 tests 0x20
            // of byte 1.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                out[x] = row[x];
        }
    }
    // Clearing frees every glyph handed out earlier, so a pointer from Get should not be kept
    // across another call. It runs before the insertion so that the new glyph survives.
    if (m_glyphs.size() >= kMaxCachedGlyphs)
        m_glyphs.clear();
    const Glyph* result = glyph.get();
    m_glyphs.emplace(key, std::move(glyph));
    return result;
}

FaceMetrics GlyphCache::Metrics(const SizedFace& sized) {
    FaceMetrics metrics;
    FT_Face face = Activate(sized);
    if (!face)
        return metrics;
    // A face without scalable outlines can report 0 units, which would make Scale divide by zero.
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The device's GDI takes the Windows ascent and descent of the OS/2 table.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        metrics.ascent = Scale(os2->usWinAscent, sized.ppemY, upem);
        metrics.descent = Scale(os2->usWinDescent, sized.ppemY, upem);
    } else {
        metrics.ascent = Scale(face->ascender, sized.ppemY, upem);
        // FreeType gives the descender as negative below the baseline, while `descent` counts
        // downwards as positive.
        metrics.descent = Scale(-face->descender, sized.ppemY, upem);
    }
    metrics.averageWidth = os2 && os2->xAvgCharWidth > 0
                               ? Scale(os2->xAvgCharWidth, sized.ppemX, upem)
                               : sized.ppemX / 2;
    metrics.maxWidth = Scale(face->bbox.xMax - face->bbox.xMin, sized.ppemX, upem);
    if (sized.flags & kGlyphSynthBold)
        metrics.maxWidth += 1;
    return metrics;
}

}  // namespace nemar::gdi
