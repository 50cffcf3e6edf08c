// The menu's kept fonts (see menu_fonts.h).
#include "menu_fonts.h"

#include <wingdi.h>

#include <algorithm>
#include <iterator>

namespace menu_movie {
namespace {

constexpr char16_t kFace[] = u"DejaVu Sans";

HFONT MakeFont(int height, bool bold) {
    LOGFONTW log{};
    log.lfHeight = -height;
    log.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    log.lfQuality = ANTIALIASED_QUALITY;
    std::copy(std::begin(kFace), std::end(kFace), log.lfFaceName);
    return CreateFontIndirectW(&log);
}

}  // namespace

MenuFonts::~MenuFonts() {
    Clear();
}

HFONT MenuFonts::Get(int height, bool bold) {
    for (const Kept& kept : m_fonts)
        if (kept.height == height && kept.bold == bold)
            return kept.font;
    HFONT font = MakeFont(height, bold);
    // A font GDI could not make is asked for again next time rather than kept as missing.
    if (font)
        m_fonts.push_back({height, bold, font});
    return font;
}

void MenuFonts::Clear() {
    for (const Kept& kept : m_fonts)
        DeleteObject(kept.font);
    m_fonts.clear();
}

}  // namespace menu_movie
