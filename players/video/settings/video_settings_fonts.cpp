// The faces offered for captions: every scalable family of the screen, sorted without case,
// less symbol and vertical faces and, on Korean and Japanese systems, the Latin faces those
// systems do not show their scripts with.
#include "video_settings_fonts.h"

#include "video_settings_menu.h"

#include <iterator>
#include <new>

namespace {

// Win32's value for fonts with the Macintosh character set.
constexpr BYTE kMacCharset = 77;
// A pitch-and-family byte of exactly this (variable pitch, no family) marks a face the list
// leaves out.
constexpr BYTE kExcludedPitchAndFamily = 2;

constexpr const WCHAR* kKoreanOnlyExclusions[] = {u"SK고딕", u"VocamindFnt2"};
constexpr const WCHAR* kCjkExclusions[] = {u"Tahoma", u"Arial", u"Courier New",
                                           u"Times New Roman"};

int CompareFaces(const std::u16string& a, const std::u16string& b) {
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1);
}

bool Contains(const WCHAR* const* first, const WCHAR* const* last, const std::u16string& face) {
    for (; first != last; ++first)
        if (face == *first)
            return true;
    return false;
}

struct Enumeration {
    WORD language;
    std::vector<std::u16string>* fonts;
};

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType,
                         LPARAM param) noexcept {
    auto* enumeration = reinterpret_cast<Enumeration*>(param);
    try {
        if (OfferedAsCaptionFace(*font, fontType, enumeration->language))
            InsertFaceSorted(*enumeration->fonts, font->lfFaceName);
    } catch (const std::bad_alloc&) {
        return 0;  // the list keeps the faces found so far
    }
    return 1;
}

}  // namespace

bool OfferedAsCaptionFace(const LOGFONTW& font, DWORD fontType, WORD language) {
    const std::u16string face = font.lfFaceName;
    if ((fontType & RASTER_FONTTYPE) || font.lfCharSet == SYMBOL_CHARSET ||
        font.lfCharSet == kMacCharset || font.lfPitchAndFamily == kExcludedPitchAndFamily ||
        face.empty() || face[0] == u'@')
        return false;
    if (language == LANG_KOREAN &&
        Contains(std::begin(kKoreanOnlyExclusions), std::end(kKoreanOnlyExclusions), face))
        return false;
    return !((language == LANG_KOREAN || language == LANG_JAPANESE) &&
             Contains(std::begin(kCjkExclusions), std::end(kCjkExclusions), face));
}

void InsertFaceSorted(std::vector<std::u16string>& faces, const std::u16string& face) {
    auto it = faces.begin();
    for (; it != faces.end(); ++it) {
        const int order = CompareFaces(face, *it);
        if (order == CSTR_EQUAL)
            return;
        if (order == CSTR_LESS_THAN)
            break;
    }
    faces.insert(it, face);
}

void VideoSettingsMenu::EnumerateFonts() {
    m_fonts.clear();
    HDC screen = GetDC(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    Enumeration enumeration{m_language, &m_fonts};
    EnumFontFamiliesExW(screen, &query, CollectFace, LPARAM(&enumeration), 0);
    ReleaseDC(nullptr, screen);
}

int VideoSettingsMenu::FindFont(const std::u16string& face) const {
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (CompareFaces(face, m_fonts[i]) == CSTR_EQUAL)
            return int(i);
    return -1;
}
