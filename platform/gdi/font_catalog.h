// The fonts a process can draw with: the font files in \Windows of the device root (or, with
// no root or no fonts there, the host's /usr/share/fonts, so tests run anywhere), plus the
// files a program adds with AddFontResource. The catalogue matches a LOGFONT's face name to an
// installed face (directly, or through the table of the device's face names), and finds a
// face that has a glyph the chosen face lacks (Hangul, kana, CJK ideographs, Cyrillic, Hebrew,
// Arabic), preferring the faces made for that script.
#pragma once

#include <wingdi.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nemar::gdi {

class GlyphCache;

struct FaceInfo {
    std::string path;        // host path of the file
    long index = 0;          // face index inside a collection (.ttc)
    std::u16string family;   // the family name the file gives
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
    bool added = false;      // added by AddFontResource
    FT_Face face = nullptr;  // opened on first use
};

class FontCatalog {
public:
    // The catalogue of the current device root; rebuilt when the process moves to another
    // device. Call with the GDI lock held.
    static FontCatalog& Current();

    const std::vector<FaceInfo>& Faces() const { return m_faces; }
    // Changes whenever faces come or go, so resolved fonts know to resolve again.
    static std::uint64_t Version();
    // The FreeType face of entry `index`, opened on first use; null when the file cannot be
    // read.
    FT_Face Face(int index);

    // The entry a LOGFONT asks for: its face name (case-insensitive), the device's face-name
    // table, then the character set's default, then the default UI face. -1 when no font is
    // installed at all.
    int Match(const LOGFONTW& font);

    // A face with a glyph for `codePoint` when `primary` has none: the faces made for the
    // character's script first, then any face. -1 when no face has one.
    int FallbackFor(char32_t codePoint, int primary);

    // AddFontResource: the number of faces the file adds (0 when it is not a font file).
    int Add(const std::string& hostPath);
    // RemoveFontResource: true when faces of that file had been added.
    bool Remove(const std::string& hostPath);

    // The glyphs rendered from this catalogue's faces.
    GlyphCache& Glyphs();

    ~FontCatalog();

private:
    FontCatalog() = default;
    // Adds the faces of the font files in `folder`; with an index path, through the index of
    // faces kept between processes (font_face_index.h).
    void Scan(const std::string& folder, bool recursive, const std::string& indexPath);
    int AddFile(const std::string& path, bool added);
    int FindFamily(std::u16string_view family, bool bold, bool italic);
    bool HasGlyph(int index, char32_t codePoint);
    int FindFallback(char32_t codePoint, int primary);

    std::unique_ptr<GlyphCache> m_glyphs;
    std::map<std::pair<int, char32_t>, int> m_fallbacks;  // (primary, character) -> face
    std::vector<FaceInfo> m_faces;
    std::uint64_t m_generation = 0;
};

// The library shared by every face of the process.
FT_Library FreeTypeLibrary();

}  // namespace nemar::gdi
