// The installed fonts, face matching and glyph fallback (see font_catalog.h).
#include "font_catalog.h"

#include "font_face_index.h"
#include "glyph_cache.h"

#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <nemar/utf.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>

// Keeps the list of font faces for the current device root and decides which face serves a LOGFONT
// or a character. Current builds the list through Scan and AddFile and rebuilds it when the device
// generation changes; other calls refer to a face by its index in m_faces. Match picks the main
// face by name, substitute, charset and default in turn, and FallbackFor finds another for a
// single character and remembers the answer. FreeType faces are opened on first use and closed
// with the catalogue. Rebuilding, adding and removing all raise g_version, which tells holders of
// earlier results to resolve again.
NEMAR_TRACE_CHANNEL(gdi);

namespace nemar::gdi {

namespace {

// Families of the fonts a device root gets (Debian's DejaVu and Noto CJK) and the host's.
constexpr char16_t kLatinFamily[] = u"DejaVu Sans";
constexpr char16_t kKoreanFamily[] = u"Noto Sans CJK KR";
constexpr char16_t kJapaneseFamily[] = u"Noto Sans CJK JP";
constexpr char16_t kSimplifiedFamily[] = u"Noto Sans CJK SC";
constexpr char16_t kTraditionalFamily[] = u"Noto Sans CJK TC";

// The face names the programs ask for, and the installed families that stand in for them, in
// order of preference.
struct Substitute {
    const char16_t* requested;
    std::initializer_list<const char16_t*> families;
};
const Substitute kSubstitutes[] = {
    {u"Arial", {kLatinFamily, u"Liberation Sans"}},
    {u"Tahoma", {kLatinFamily, u"Liberation Sans"}},
    {u"Helvetica", {kLatinFamily, u"Liberation Sans"}},
    {u"MS Sans Serif", {kLatinFamily}},
    {u"System", {kLatinFamily}},
    {u"Verdana", {kLatinFamily}},
    {u"Courier New", {u"DejaVu Sans Mono", u"Liberation Mono"}},
    {u"Courier", {u"DejaVu Sans Mono", u"Liberation Mono"}},
    {u"Times New Roman", {u"DejaVu Serif", u"Liberation Serif"}},
    // The Korean UI face, in Hangul and in Latin spelling, and its monospaced variant.
    {u"\uAD74\uB9BC", {kKoreanFamily}},                    // Gulim
    {u"Gulim", {kKoreanFamily}},
    {u"\uB3CB\uC6C0", {kKoreanFamily}},                    // Dotum
    {u"Dotum", {kKoreanFamily}},
    {u"\uAD74\uB9BC\uCCB4", {u"Noto Sans Mono CJK KR", kKoreanFamily}},  // GulimChe
    {u"GulimChe", {u"Noto Sans Mono CJK KR", kKoreanFamily}},
    // The Japanese gothic faces (full-width "MS Gothic", its proportional form, the UI face).
    {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", {u"Noto Sans Mono CJK JP", kJapaneseFamily}},
    {u"MS Gothic", {u"Noto Sans Mono CJK JP", kJapaneseFamily}},
    {u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", {kJapaneseFamily}},
    {u"MS PGothic", {kJapaneseFamily}},
    {u"MS UI Gothic", {kJapaneseFamily}},
    {u"SimSun", {kSimplifiedFamily}},
    {u"\u5B8B\u4F53", {kSimplifiedFamily}},
    {u"MingLiU", {kTraditionalFamily}},
    {u"\u7D30\u660E\u9AD4", {kTraditionalFamily}},
    // The wide-coverage Unicode face: the CJK face, with everything else by fallback.
    {u"Arial Unicode MS", {kKoreanFamily, kLatinFamily}},
};

// Null means the charset favours no family, and Match goes on to the Latin default.
const char16_t* CharsetFamily(BYTE charset) {
    switch (charset) {
    case HANGUL_CHARSET: return kKoreanFamily;
    case SHIFTJIS_CHARSET: return kJapaneseFamily;
    case GB2312_CHARSET: return kSimplifiedFamily;
    case CHINESEBIG5_CHARSET: return kTraditionalFamily;
    default: return nullptr;
    }
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

bool IsFontFile(const std::filesystem::path& path) {
    // Folding the case lets names such as "GULIM.TTC" pass as well.
    std::u16string ext = FoldCase(path.extension().u16string());
    return ext == u".ttf" || ext == u".ttc" || ext == u".otf";
}

enum class Script { Latin, Hangul, Kana, Han, Other };

// The order of the tests matters. Half-width kana (0xFF66 to 0xFF9F) lie inside the wide 0xFF00
// range of Han, and Hangul jamo (0x1100) lie below the Latin limit, so the narrower ranges come
// first.
Script ScriptOf(char32_t c) {
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
        (c >= 0xAC00 && c <= 0xD7AF))
        return Script::Hangul;
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
        (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Kana;
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF))
        return Script::Han;
    if (c < 0x2000)  // Latin, Greek, Cyrillic, Hebrew, Arabic and the rest of the alphabets
        return Script::Latin;
    return Script::Other;
}

}  // namespace

namespace {
// Starting at 1 makes it differ from the 0 a new Font holds.
std::uint64_t g_version = 1;
}  // namespace

std::uint64_t FontCatalog::Version() {
    return g_version;
}

FT_Library FreeTypeLibrary() {
    // FreeType is started once per process. A failure is kept too: later calls return null without
    // another attempt.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            NEMAR_ERR("FreeType did not start");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

// References and face indexes obtained from an earlier catalogue are invalid once a new generation
// has caused a rebuild.
FontCatalog& FontCatalog::Current() {
    static FontCatalog* catalog = nullptr;
    std::uint64_t generation = DeviceGeneration();
    if (!catalog || catalog->m_generation != generation) {
        // Faces a program added stay added when the process moves to another root.
        std::vector<std::string> added;
        // The paths must be collected before the old catalogue is deleted. Faces of one file stand
        // next to each other, so comparing with the last path is enough to list a three-face
        // collection once.
        if (catalog) {
            for (const FaceInfo& info : catalog->m_faces) {
                if (info.added && (added.empty() || added.back() != info.path))
                    added.push_back(info.path);
            }
        }
        delete catalog;
        ++g_version;
        catalog = new FontCatalog;
        catalog->m_generation = generation;
        std::string root = DeviceRoot();
        if (!root.empty())
            catalog->Scan(root + "/Windows", false, root + "/run/font-faces");
        // The host's fonts are used only when the device root supplied no face at all.
        if (catalog->m_faces.empty())
            catalog->Scan("/usr/share/fonts", true, "");
        // The program's files come after that test, so they cannot make an empty root look
        // furnished.
        for (const std::string& path : added)
            catalog->AddFile(path, true);
    }
    return *catalog;
}

GlyphCache& FontCatalog::Glyphs() {
    if (!m_glyphs)
        m_glyphs = std::make_unique<GlyphCache>(*this);
    return *m_glyphs;
}

FontCatalog::~FontCatalog() {
    m_glyphs.reset();  // its sizes belong to the faces closed below
    for (FaceInfo& info : m_faces) {
        if (info.face)
            FT_Done_Face(info.face);
    }
}

void FontCatalog::Scan(const std::string& folder, bool recursive, const std::string& indexPath) {
    std::error_code error;
    std::vector<std::string> files;
    auto collect = [&](const std::filesystem::directory_entry& entry) {
        if (entry.is_regular_file(error) && IsFontFile(entry.path()))
            files.push_back(entry.path().string());
    };
    // With an error code passed, a folder that cannot be opened gives an empty range instead of an
    // exception.
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            collect(entry);
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            collect(entry);
    }
    // Sorted, so the order of equal candidates does not depend on the file system.
    std::sort(files.begin(), files.end());
    if (indexPath.empty()) {
        for (const std::string& file : files)
            AddFile(file, false);
        return;
    }
    // Files whose size and time the index knows take their faces from it; the others are
    // opened, and the index is written anew when anything differed.
    std::map<std::string, IndexedFontFile> known;
    for (IndexedFontFile& file : ReadFaceIndex(indexPath))
        known.emplace(file.path, std::move(file));
    std::vector<IndexedFontFile> now;
    // A differing count reveals deleted files, which the loop over present files would not notice.
    // A renamed file leaves the count alone but is missing from known, so it is caught below.
    bool changed = known.size() != files.size();
    for (const std::string& path : files) {
        IndexedFontFile file{path, {}, {}};
        // Without a stamp there is nothing to compare next time, so the file's faces are used but
        // it is left out of the index.
        if (!StampOf(file.path, file.stamp)) {
            AddFile(file.path, false);
            changed = true;
            continue;
        }
        auto entry = known.find(path);
        if (entry != known.end() && entry->second.stamp == file.stamp) {
            file.faces = std::move(entry->second.faces);
        } else {
            file.faces = ReadFontFileFaces(file.path);
            changed = true;
        }
        m_faces.insert(m_faces.end(), file.faces.begin(), file.faces.end());
        now.push_back(std::move(file));
    }
    if (changed)
        WriteFaceIndex(indexPath, now);
}

// New faces go at the end, so indexes already handed out keep their meaning. The returned count
// reaches AddFontResourceW, which treats 0 as failure.
int FontCatalog::AddFile(const std::string& path, bool added) {
    std::vector<FaceInfo> faces = ReadFontFileFaces(path);
    m_fallbacks.clear();  // a new face may have glyphs none had
    ++g_version;
    for (FaceInfo& face : faces) {
        face.added = added;
        m_faces.push_back(std::move(face));
    }
    return static_cast<int>(faces.size());
}

// The catalogue owns the returned face, and callers must not close it. An index out of range,
// including the -1 of a failed match, gives null.
FT_Face FontCatalog::Face(int index) {
    if (index < 0 || index >= static_cast<int>(m_faces.size()))
        return nullptr;
    FaceInfo& info = m_faces[static_cast<std::size_t>(index)];
    FT_Library library = FreeTypeLibrary();
    if (!library)
        return nullptr;
    // info.index is the face's number within its file, unlike the parameter, which is a position
    // in m_faces. A failed open is not remembered, so the next call tries again.
    if (!info.face && FT_New_Face(library, info.path.c_str(), info.index, &info.face) != 0) {
        NEMAR_ERR("cannot open %s", info.path.c_str());
        info.face = nullptr;
    }
    return info.face;
}

int FontCatalog::FindFamily(std::u16string_view family, bool bold, bool italic) {
    int best = -1, bestScore = -1;
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        const FaceInfo& info = m_faces[i];
        if (!SameName(info.family, family))
            continue;
        // Weight counts more than slant: for bold upright, a bold italic face scores 2 and a
        // regular one 1. An added face scores at least 4, above the 3 of a perfect installed
        // match. Ties keep the earlier face, and a score of 0 still beats having none.
        int score = (info.bold == bold ? 2 : 0) + (info.italic == italic ? 1 : 0);
        // A face added by the program wins over an installed one of the same name.
        if (info.added)
            score += 4;
        if (score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// Returns -1 only when there are no faces; otherwise some index always results, down to face 0 as
// the last resort.
int FontCatalog::Match(const LOGFONTW& font) {
    if (m_faces.empty())
        return -1;
    bool bold = font.lfWeight >= FW_SEMIBOLD;
    bool italic = font.lfItalic != 0;
    std::u16string_view name(font.lfFaceName);
    if (!name.empty()) {
        int direct = FindFamily(name, bold, italic);
        if (direct >= 0)
            return direct;
        for (const Substitute& s : kSubstitutes) {
            if (!SameName(s.requested, name))
                continue;
            for (const char16_t* family : s.families) {
                int index = FindFamily(family, bold, italic);
                if (index >= 0)
                    return index;
            }
        }
        NEMAR_TRACE("face %s not installed", nemar::trace::DebugStr(font.lfFaceName).c_str());
    }
    // The charset counts only when the name led nowhere: an unknown name with SHIFTJIS_CHARSET
    // gets the Japanese family if it is installed.
    if (const char16_t* family = CharsetFamily(font.lfCharSet)) {
        int index = FindFamily(family, bold, italic);
        if (index >= 0)
            return index;
    }
    int latin = FindFamily(kLatinFamily, bold, italic);
    return latin >= 0 ? latin : 0;
}

bool FontCatalog::HasGlyph(int index, char32_t codePoint) {
    FT_Face face = Face(index);
    // FreeType returns glyph index 0 for a character the face lacks. Asking also opens the face if
    // it was not open yet.
    return face && FT_Get_Char_Index(face, codePoint) != 0;
}

int FontCatalog::FallbackFor(char32_t codePoint, int primary) {
    // The primary face is part of the key because its weight and slant influence the choice.
    auto key = std::make_pair(primary, codePoint);
    auto found = m_fallbacks.find(key);
    if (found != m_fallbacks.end())
        return found->second;
    int face = FindFallback(codePoint, primary);
    // A result of -1 is stored as well, so a character no face has does not cause a search through
    // all of them again. AddFile and Remove empty this cache.
    m_fallbacks.emplace(key, face);
    return face;
}

int FontCatalog::FindFallback(char32_t codePoint, int primary) {
    const char16_t* preferred = nullptr;
    switch (ScriptOf(codePoint)) {
    case Script::Hangul: preferred = kKoreanFamily; break;
    case Script::Kana: preferred = kJapaneseFamily; break;
    case Script::Han: preferred = kKoreanFamily; break;
    case Script::Latin: preferred = kLatinFamily; break;
    case Script::Other: break;
    }
    const FaceInfo* primaryInfo =
        primary >= 0 && primary < static_cast<int>(m_faces.size()) ? &m_faces[primary] : nullptr;
    bool bold = primaryInfo && primaryInfo->bold;
    if (preferred) {
        // The preferred family is asked for in the primary's weight but upright, and counts only
        // if it really has the glyph.
        int index = FindFamily(preferred, bold, false);
        if (index >= 0 && HasGlyph(index, codePoint))
            return index;
    }
    // Any face with the glyph, one of the primary's weight and slant first.
    bool italic = primaryInfo && primaryInfo->italic;
    // The first pass takes only faces matching the primary's weight and slant, the second takes
    // any. Each face tested gets opened, so a rare character can open every font file.
    for (bool sameStyle : {true, false}) {
        for (std::size_t i = 0; i < m_faces.size(); ++i) {
            const FaceInfo& info = m_faces[i];
            // An empty family marks a removed face, whose slot still exists but must not be
            // chosen.
            if (static_cast<int>(i) == primary || info.family.empty())
                continue;
            if (sameStyle && (info.bold != bold || info.italic != italic))
                continue;
            if (HasGlyph(static_cast<int>(i), codePoint))
                return static_cast<int>(i);
        }
    }
    return -1;
}

int FontCatalog::Add(const std::string& hostPath) {
    return AddFile(hostPath, true);
}

bool FontCatalog::Remove(const std::string& hostPath) {
    bool removed = false;
    m_fallbacks.clear();
    ++g_version;
    // Entries are referred to by index elsewhere; a removed face keeps its slot, renamed so
    // nothing matches it any more.
    for (FaceInfo& info : m_faces) {
        // Installed fonts are never removed, even if the path matches. All faces of a collection
        // go together, since they share the path.
        if (info.added && info.path == hostPath) {
            info.family.clear();
            // Clearing the flag keeps Current from adding the file again on a rebuild and makes a
            // second removal return false.
            info.added = false;
            removed = true;
        }
    }
    return removed;
}

}  // namespace nemar::gdi
