// CaptionFont: the caption's main font, sized by the size step and the output the picture
// goes to (panel, TV, HDMI 480p, 720p, 1080), and a 16-pixel small font of the same face.
#pragma once

#include <windows.h>

#include <string>

// Output pages of the main view the height follows; any other page is the panel.
inline constexpr int kPageTvNtsc = 20;
inline constexpr int kPageTvPal = 21;
inline constexpr int kPageHdmi480 = 22;
inline constexpr int kPageHdmi720 = 23;
inline constexpr int kPageHdmi1080 = 24;
inline constexpr int kCaptionSizeSteps = 5;
inline constexpr int kSmallCaptionHeight = 16;

class CaptionFont {
public:
    // The default face of the language, bold, size step 1 (no font is made yet).
    explicit CaptionFont(LANGID language = GetSystemDefaultLangID());
    virtual ~CaptionFont();
    CaptionFont(const CaptionFont&) = delete;
    CaptionFont& operator=(const CaptionFont&) = delete;

    // Nothing for an empty face or a size step of 5 or more. Without force, when only the
    // size step differs, the main font alone is made again (and only when its height changes).
    void Build(const std::u16string& face, int bold, int sizeStep, bool force);
    void SetFace(const std::u16string& face) { Build(face, m_bold, m_sizeStep, false); }
    void SetBold(int bold) { Build(m_face, bold, m_sizeStep, false); }
    void SetSize(int sizeStep) { Build(m_face, m_bold, sizeStep, false); }
    // The output page changed: the heights follow it.
    void Rebuild(int page);

    // 1: the main font; any other value the small font.
    HFONT GetFont(int which) const { return which == 1 ? m_main : m_small; }
    const std::u16string& GetFace() const { return m_face; }
    int GetBold() const { return m_bold; }
    int GetSizeStep() const { return m_sizeStep; }
    int GetPixelHeight() const { return m_pixelHeight; }

    // The main font's height for a size step (0..4) on an output page.
    static int HeightFor(int sizeStep, int page);
    // The default face by the primary language of a language id.
    static std::u16string DefaultFace(LANGID language);

private:
    void DeleteFonts();
    static HFONT Make(const std::u16string& face, int bold, int height);

    std::u16string m_face;
    int m_bold = 1;
    int m_sizeStep = 1;
    int m_pixelHeight = 0;
    int m_page = 0;
    HFONT m_main = nullptr;
    HFONT m_small = nullptr;
};
