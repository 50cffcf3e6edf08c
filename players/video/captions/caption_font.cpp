// The caption font: heights by size step and output, the default face by language, and the
// two fonts made from them.
#include "caption_font.h"

#include <cstring>

namespace {

// Size steps 0..4 grow the height by these amounts on every output.
constexpr int kStepGrowth[kCaptionSizeSteps] = {0, 1, 2, 4, 6};

// Height = (growth + base) x factor, by output page; the panel is every other page.
struct OutputScale {
    int firstPage;
    int lastPage;
    int base;
    int factor;
};
constexpr OutputScale kOutputScales[] = {
    {kPageTvNtsc, kPageHdmi480, 6, 4},
    {kPageHdmi720, kPageHdmi720, 8, 5},
    {kPageHdmi1080, kPageHdmi1080, 12, 6},
};
constexpr OutputScale kPanelScale = {0, 0, 5, 4};

// Default faces by primary language; the platform's face table maps each to a font it has.
struct LanguageFace {
    WORD primary;
    const WCHAR* face;
};
constexpr LanguageFace kLanguageFaces[] = {
    {LANG_GERMAN, u"Tahoma"},  {LANG_ENGLISH, u"Tahoma"},       {LANG_HEBREW, u"Tahoma"},
    {LANG_RUSSIAN, u"Tahoma"}, {LANG_JAPANESE, u"ＭＳ ゴシック"}, {LANG_KOREAN, u"굴림"},
};

constexpr int kWeightBold = 700;
constexpr int kWeightNormal = 400;
constexpr BYTE kClearTypeQuality = 5;

}  // namespace

CaptionFont::CaptionFont(LANGID language) : m_face(DefaultFace(language)) {}

CaptionFont::~CaptionFont() {
    DeleteFonts();
}

int CaptionFont::HeightFor(int sizeStep, int page) {
    const int growth = kStepGrowth[sizeStep < 0 ? 0 : sizeStep % kCaptionSizeSteps];
    OutputScale scale = kPanelScale;
    for (const OutputScale& output : kOutputScales)
        if (page >= output.firstPage && page <= output.lastPage)
            scale = output;
    return (growth + scale.base) * scale.factor;
}

std::u16string CaptionFont::DefaultFace(LANGID language) {
    const WORD primary = PRIMARYLANGID(language);
    if (primary == LANG_CHINESE) {
        const WORD sub = SUBLANGID(language);
        return sub == 1 || sub == 2 ? u"Tahoma" : u"Arial";
    }
    for (const LanguageFace& row : kLanguageFaces)
        if (row.primary == primary)
            return row.face;
    return u"Arial";
}

void CaptionFont::Build(const std::u16string& face, int bold, int sizeStep, bool force) {
    if (face.empty() || sizeStep < 0 || sizeStep >= kCaptionSizeSteps)
        return;
    const int height = HeightFor(sizeStep, m_page);
    if (!force && face == m_face && bold == m_bold && m_small) {
        m_sizeStep = sizeStep;
        if (height != m_pixelHeight || !m_main) {
            if (m_main)
                DeleteObject(m_main);
            m_pixelHeight = height;
            m_main = Make(m_face, m_bold, height);
        }
        return;
    }
    DeleteFonts();
    m_face = face;
    m_bold = bold;
    m_sizeStep = sizeStep;
    m_pixelHeight = height;
    m_small = Make(face, bold, kSmallCaptionHeight);
    m_main = Make(face, bold, height);
}

void CaptionFont::Rebuild(int page) {
    m_page = page;
    Build(m_face, m_bold, m_sizeStep, false);
}

void CaptionFont::DeleteFonts() {
    if (m_main)
        DeleteObject(m_main);
    if (m_small)
        DeleteObject(m_small);
    m_main = m_small = nullptr;
}

HFONT CaptionFont::Make(const std::u16string& face, int bold, int height) {
    LOGFONTW font;
    std::memset(&font, 0, sizeof font);
    font.lfHeight = height;
    font.lfWeight = bold ? kWeightBold : kWeightNormal;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = kClearTypeQuality;
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}
